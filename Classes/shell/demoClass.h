#pragma once

// Calls to the app's Java part (promotion button, home-screen pop-up, back
// key, full-screen ad, share sheet). A call whose Java method can't be found
// does nothing.
class demoClass {
public:
    static void YulPromotion_ShowMoreButton();
    static void YulPromotion_HideMoreButton();
    static void YulPromotion_ShowHomeScreenPopup(bool allow);
    static void getInstance();
    static void ShowFullScreenAd();
    static void Open_Share_Sheet();
    // Applies the last banner-room report to the running scene
    // (BannerRoom::ScaleMyView_Global); only the ScaleMyView native calls it.
    static void ScaleMyView_Global();
};
