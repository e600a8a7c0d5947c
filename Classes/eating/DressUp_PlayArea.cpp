/*
 * Builds a dress-up room with four wardrobe categories and lets the child put on or take off one
 * item of each. A static table holds what differs between the categories, so the shared helpers do
 * the work and the per-category methods just pass on a Wardrobe value. BuildScene makes the girl
 * first, then the shelves and worn sprites, then the thumb strips, and ends by showing the Dress
 * strip. From then on a category button swaps the visible strip, and a thumb's tag tells
 * wearOrTakeOff which image the worn sprite gets. Touches also drive the girl's eyes, and time-up
 * switches off strips and buttons.
 */
#include "eating/DressUp_PlayArea.h"

#include "YulScrollview/YulScroll.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/DesignSpace.h"
#include "frame/SceneHelpers.h"
#include "frame/StepFeedback.h"

#include <string>

namespace {

using SceneHelpers::formatNumber;
using SceneHelpers::playEffect;
using SceneHelpers::stopAllEffects;

using engine::Point;
using Wardrobe = DressUp_PlayArea::Wardrobe;

// One wardrobe category: its button on the shelf, the voice that names it,
// its thumbs and worn images, its change effect and its thumbs' tags.
struct WardrobeRow {
    // Used in log messages; it takes no part in looking up files or tags.
    const char* name;
    const char* buttonImage;
    Point buttonPoint;
    void (DressUp_PlayArea::*buttonAction)();
    const char* voice;
    const char* thumbPattern; // formatted with the item number 1-10
    void (DressUp_PlayArea::*thumbAction)(engine::MenuItem*);
    const char* wornPattern; // formatted with the item number 1-10
    const char* changeEffect;
    int tagBase;
    // These two are pointers to members, not to objects: the constant table names the field, and
    // category() and wornSprite() apply it to the current layer.
    WardrobeCategory DressUp_PlayArea::*category;
    engine::Sprite* DressUp_PlayArea::*worn;
};

// In Wardrobe order: Dress, Goggals, Cap, Shoes.
const std::array<WardrobeRow, 4> kWardrobe = {{
    {"Dress",
     "Dressup_Dress_Btn.png",
     {640, 570},
     &DressUp_PlayArea::DressAction,
     "Cool_Dresses.m4a",
     "DressUp_Girl_Dress%d_Thumb.png",
     &DressUp_PlayArea::DressThumbAction,
     "DressUp_Girl_Dress%d.png",
     "DressUp_Dress_Change.plist",
     DressUp_PlayArea::kDressTagBase,
     &DressUp_PlayArea::dressCategory,
     &DressUp_PlayArea::dress},
    {"Goggals",
     "Dressup_Goggals_Btn.png",
     {640, 450},
     &DressUp_PlayArea::GoggalsAction,
     "Funky_Sunglasses.m4a",
     "DressUp_Girl_Goggals%d_Thumb.png",
     &DressUp_PlayArea::GoggalsThumbAction,
     "DressUp_Girl_Goggals%d.png",
     "DressUp_Goggals_Change.plist",
     DressUp_PlayArea::kGoggalsTagBase,
     &DressUp_PlayArea::goggalsCategory,
     &DressUp_PlayArea::goggals},
    {"Cap",
     "Dressup_Cap_Btn.png",
     {640, 320},
     &DressUp_PlayArea::CapAction,
     "Cool_Cap.m4a",
     "DressUp_Girl_Cap%d_Thumb.png",
     &DressUp_PlayArea::CapThumbAction,
     "DressUp_Girl_Cap%d.png",
     "DressUp_Cap_Change.plist",
     DressUp_PlayArea::kCapTagBase,
     &DressUp_PlayArea::capCategory,
     &DressUp_PlayArea::cap},
    {"Shoes",
     "Dressup_Shoes_Btn.png",
     {640, 195},
     &DressUp_PlayArea::ShoesAction,
     "Wow_Shoes.m4a",
     "DressUp_Girl_Shoes%d_Thumb.png",
     &DressUp_PlayArea::ShoesThumbAction,
     "DressUp_Girl_Shoes%d.png",
     "DressUp_Shoes_Change.plist",
     DressUp_PlayArea::kShoesTagBase,
     &DressUp_PlayArea::shoesCategory,
     &DressUp_PlayArea::shoes},
}};

// The enum value is the index, so the rows must stay in the enum's order. The button and
// change-effect arrays are indexed by the same value.
const WardrobeRow& rowOf(Wardrobe wardrobe) {
    return kWardrobe[static_cast<std::size_t>(wardrobe)];
}

// The build, hide and time-up loops run over this list. A category left out here would get no tag
// reset and no button, and its strip would not be hidden or stopped.
constexpr std::array<Wardrobe, 4> kAllWardrobes = {Wardrobe::Dress, Wardrobe::Goggals, Wardrobe::Cap, Wardrobe::Shoes};

// A worn sprite as the set-up makes it: in the girl's body or face
// container, shown or not, then placed at its point. Made in this order.
struct WornBuild {
    Wardrobe wardrobe;
    // Picks the parent container: faceLayer when true, bodyLayer when false.
    bool onFace;
    int z;
    bool visible;
    Point point;
};
constexpr std::array<WornBuild, 4> kWornBuilds = {{
    {Wardrobe::Shoes, false, 0, false, {247, 167}},
    {Wardrobe::Dress, false, 0, true, {243, 395}},
    {Wardrobe::Goggals, true, 15, false, {245, 720}},
    {Wardrobe::Cap, true, 15, false, {245, 870}},
}};

constexpr Point kBackgroundPoint = DesignSpace::centre;
constexpr Point kButtonShelfPoint{630, 435};
constexpr Point kBottomShelfPoint{384, 0};
// Anchored at the middle of its lower edge, so the shelf stands on y = 0 whatever the height of
// its image.
constexpr Point kBottomShelfAnchor{0.5f, 0.0f};
// The strips run along y = 60, their items 40 apart (the row's x is the strip's own).
constexpr Point kStripPoint{940, 60};
constexpr int kStripGap = 40;
// Higher than kWardrobeZ, so the thumbs are drawn in front of the bottom shelf they lie on.
constexpr int kStripZ = 15;
constexpr int kWardrobeZ = 0;
constexpr int kMagicSoundCount = 4;

} // namespace

// Returns a reference because callers change the record in place: its tags, thumbs, strip and
// selection.
WardrobeCategory& DressUp_PlayArea::category(Wardrobe wardrobe) {
    return this->*rowOf(wardrobe).category;
}

engine::Sprite* DressUp_PlayArea::wornSprite(Wardrobe wardrobe) const {
    return this->*rowOf(wardrobe).worn;
}

// --- Scene build --------------------------------------------------------------------

bool DressUp_PlayArea::BuildScene() {
    tellPlatformSceneOpens();
    setTouchEnabled(true);
    starThresholds = starThresholdsFor(gameKind(), world());
    for (Wardrobe wardrobe : kAllWardrobes) {
        WardrobeCategory& record = category(wardrobe);
        // Tags restart at the category's base before any thumb is made, as wearOrTakeOff subtracts
        // that base to find the item. The item list is emptied too, because buildThumbStrip
        // appends to it.
        record.nextTag = rowOf(wardrobe).tagBase;
        record.items.clear();
    }

    background = engine::Sprite::create("Dressup_Bg_IPad.png");
    background->setPosition(kBackgroundPoint);
    addChild(background, kWardrobeZ);
    // Drifting sparkles over the wardrobe; without the file the room is plain.
    backgroundParticles = engine::ParticleSystem::create("Dressup_bg_particle.plist");
    if (backgroundParticles) {
        backgroundParticles->setPosition(DesignSpace::centre);
        addChild(backgroundParticles, kWardrobeZ);
    }
    buildRoundHud(this, values());
    // No countdown: the clock runs from here.
    PlayAction();
    buildSettingsPanel(*this);

    // The girl comes before PlayArea_Set, which hangs the worn sprites in her body and face
    // containers and skips them if either is null.
    CharacterCreate();
    PlayArea_Set();
    // The wardrobe set-up comes between the girl's build and her first expression.
    scheduleRandomExpression();
    DressThumbCreate();
    GoggalsThumbCreate();
    CapThumbCreate();
    ShoesThumbCreate();
    // The Dress strip is the first one shown, with its voice line.
    DressAction();

    for (engine::Node* container : {backLayer, bodyLayer, faceLayer})
        if (container) container->setScaleX(1.0f);
    // A missing girl, strip or particle file does not fail the build; the code goes on without it.
    return true;
}

void DressUp_PlayArea::PlayAction() {
    startRoundClock();
}

// Places the shelves, the category buttons and the worn sprites. Needs bodyLayer and faceLayer to
// be set already if the girl is to wear anything.
void DressUp_PlayArea::PlayArea_Set() {
    buttonShelf = engine::Sprite::create("DressUp_Girl_Btn_Shelf.png");
    buttonShelf->setPosition(kButtonShelfPoint);
    addChild(buttonShelf, kWardrobeZ);

    // Each button in a one-item menu of its own, parked until all four exist.
    for (Wardrobe wardrobe : kAllWardrobes) {
        const WardrobeRow& row = rowOf(wardrobe);
        CategoryButton& button = categoryButtons[static_cast<std::size_t>(wardrobe)];
        // The same image serves both button states, so a press does not change the picture.
        button.item = engine::MenuItemImage::create(row.buttonImage, row.buttonImage, this, row.buttonAction);
        button.menu = engine::Menu::createWithItem(button.item);
        button.menu->setPosition(DesignSpace::parkingPoint);
        addChild(button.menu, kWardrobeZ);
    }
    for (Wardrobe wardrobe : kAllWardrobes)
        categoryButtons[static_cast<std::size_t>(wardrobe)].menu->setPosition(rowOf(wardrobe).buttonPoint);

    // She starts in dress 1, with no glasses, cap or shoes.
    if (bodyLayer && faceLayer) {
        // The first pass creates each sprite parked and stores it in its member through the table;
        // the second moves them to their points once all four exist.
        for (const WornBuild& build : kWornBuilds) {
            engine::Sprite* sprite = engine::Sprite::create(formatNumber(rowOf(build.wardrobe).wornPattern, 1));
            sprite->setPosition(DesignSpace::parkingPoint);
            (build.onFace ? faceLayer : bodyLayer)->addChild(sprite, build.z);
            sprite->setVisible(build.visible);
            this->*rowOf(build.wardrobe).worn = sprite;
        }
        for (const WornBuild& build : kWornBuilds)
            wornSprite(build.wardrobe)->setPosition(build.point);
        // Read after the placing pass, so it holds the cap's final point (245, 870) and not the
        // parking point.
        capRest = cap->position();
    } else {
        // With no worn sprites, wearOrTakeOff returns at its null test, so the thumbs can still be
        // shown but tapping them changes nothing.
        engine::log("DressUp_PlayArea: the girl was not built; she wears nothing");
    }

    bottomShelf = engine::Sprite::create("DressUp_Shelf.png");
    bottomShelf->setPosition(kBottomShelfPoint);
    bottomShelf->setAnchorPoint(kBottomShelfAnchor);
    addChild(bottomShelf, kWardrobeZ);
}

// Makes the ten thumbs of one category and hands them to a scrolling strip. Tags rise by one from
// the category's base: thumb n is stored at index n - 1 and tagged base + n - 1, so the third
// thumb has index 2 and tag base + 2.
void DressUp_PlayArea::buildThumbStrip(Wardrobe wardrobe) {
    const WardrobeRow& row = rowOf(wardrobe);
    WardrobeCategory& record = category(wardrobe);
    for (int n = 1; n <= kThumbsPerCategory; ++n) {
        const std::string file = formatNumber(row.thumbPattern, n);
        engine::MenuItemImage* thumb = engine::MenuItemImage::create(file, file, this, row.thumbAction);
        thumb->setScale(1.0f);
        // Kept in two places: the array lets wearOrTakeOff find a thumb by item index, the list is
        // what the strip is made from.
        record.thumbs[static_cast<std::size_t>(n - 1)] = thumb;
        record.items.push_back(thumb);
        thumb->setTag(record.nextTag);
        ++record.nextTag;
    }
    record.strip = YulScroll::create(record.items, kStripGap, kStripPoint, SlideDirection::Horizontal);
    // The strip stays null here, which is why the hide, show and time-up code tests it before use.
    if (!record.strip) {
        engine::log("DressUp_PlayArea: the %s strip could not be made; its thumbs are not shown", row.name);
        return;
    }
    addChild(record.strip, kStripZ);
}

void DressUp_PlayArea::DressThumbCreate() {
    buildThumbStrip(Wardrobe::Dress);
}

void DressUp_PlayArea::GoggalsThumbCreate() {
    buildThumbStrip(Wardrobe::Goggals);
}

void DressUp_PlayArea::CapThumbCreate() {
    buildThumbStrip(Wardrobe::Cap);
}

void DressUp_PlayArea::ShoesThumbCreate() {
    buildThumbStrip(Wardrobe::Shoes);
}

// --- Categories -----------------------------------------------------------------------

void DressUp_PlayArea::Hide_Thumb_Pannel() {
    for (Wardrobe wardrobe : kAllWardrobes)
        if (YulScroll* strip = category(wardrobe).strip) {
            // Visibility and touch are two separate switches. Both are set here for every strip,
            // and showCategory turns both back for the one it shows.
            strip->applyHidden(true);
            strip->touchOff(true);
        }
}

// Hides all strips before showing one, so at most one is visible, also when the button of the
// current category is pressed again. If the strip was never made, the voice still plays and the
// bottom shelf stays empty.
void DressUp_PlayArea::showCategory(Wardrobe wardrobe) {
    Hide_Thumb_Pannel();
    // Must come before playEffect, or it would cut off the voice line just started.
    stopAllEffects();
    playEffect(rowOf(wardrobe).voice);
    // The strip shows where it was left.
    if (YulScroll* strip = category(wardrobe).strip) {
        strip->applyHidden(false);
        strip->touchOff(false);
    }
}

// Both the Dress button's callback and the last set-up step of BuildScene, which calls it once the
// four strips exist so that the other three get hidden.
void DressUp_PlayArea::DressAction() {
    showCategory(Wardrobe::Dress);
}

void DressUp_PlayArea::GoggalsAction() {
    showCategory(Wardrobe::Goggals);
}

void DressUp_PlayArea::CapAction() {
    showCategory(Wardrobe::Cap);
}

void DressUp_PlayArea::ShoesAction() {
    showCategory(Wardrobe::Shoes);
}

// --- Wearing ---------------------------------------------------------------------------

void DressUp_PlayArea::wearOrTakeOff(Wardrobe wardrobe, engine::MenuItem* thumb) {
    const WardrobeRow& row = rowOf(wardrobe);
    WardrobeCategory& record = category(wardrobe);
    engine::Sprite* worn = wornSprite(wardrobe);
    // The worn sprite is null when the girl was not built.
    if (!thumb || !worn) return;
    const int tag = thumb->tag();
    // Zero-based index within the category: tag base + 2 gives item 2, whose files carry the
    // number 3. The range test below must pass before this indexes the thumbs.
    const int item = tag - row.tagBase;
    if (item < 0 || item >= kThumbsPerCategory) {
        engine::log("DressUp_PlayArea: %s thumb with tag %d is none of the category's", row.name, tag);
        return;
    }
    // A second tap on the worn item takes it off, for nothing.
    if (tag == record.selectedTag) {
        // Just hides the sprite; it keeps its texture and place for the next time something is put
        // on.
        worn->setVisible(false);
        // Zero marks the category as bare, so the next tap on this thumb puts the item on again.
        record.selectedTag = 0;
        return;
    }
    worn->setVisible(true);
    // The magic sound is drawn before the praise line, and both play over
    // whatever voice still runs.
    playEffect(
        formatNumber("DressUp_Magical_%d.m4a", static_cast<int>(engine::randomBelow(kMagicSoundCount)) + 1).c_str());
    // Points come with each putting on, also for swapping one item for another or for wearing
    // again what was taken off.
    addScore(kPutOnPoints);
    // The effect is optional: without its file the item is still changed.
    if (engine::ParticleSystem* change = engine::ParticleSystem::create(row.changeEffect)) {
        change->setPosition(worn->position());
        change->setScale(1.0f);
        addChild(change, kWardrobeZ);
        changeParticles[static_cast<std::size_t>(wardrobe)] = change;
    }
    PopPulse(record.thumbs[static_cast<std::size_t>(item)]);
    // The one sprite per category is reused and gets a new picture. For the cap, item 2 loads
    // "DressUp_Girl_Cap3.png".
    worn->setTexture(formatNumber(row.wornPattern, item + 1));
    record.selectedTag = tag;
}

// The four thumb handlers differ in the category they name; the tapped thumb is passed on because
// its tag identifies the item.
void DressUp_PlayArea::DressThumbAction(engine::MenuItem* thumb) {
    wearOrTakeOff(Wardrobe::Dress, thumb);
}

void DressUp_PlayArea::GoggalsThumbAction(engine::MenuItem* thumb) {
    wearOrTakeOff(Wardrobe::Goggals, thumb);
}

void DressUp_PlayArea::CapThumbAction(engine::MenuItem* thumb) {
    wearOrTakeOff(Wardrobe::Cap, thumb);
}

void DressUp_PlayArea::ShoesThumbAction(engine::MenuItem* thumb) {
    wearOrTakeOff(Wardrobe::Shoes, thumb);
}

// --- Round ------------------------------------------------------------------------------

void DressUp_PlayArea::onTimeUpFirstSteps() {
    // The strips stay as they are but take no more taps or drags; the
    // category buttons stop too, so no strip comes back on under the result.
    for (Wardrobe wardrobe : kAllWardrobes)
        if (YulScroll* strip = category(wardrobe).strip) strip->touchOff(true);
    // Each button has its own menu, so all four have to be switched off one by one.
    for (const CategoryButton& button : categoryButtons)
        if (button.menu) button.menu->setTouchEnabled(false);
}

// --- Touches ------------------------------------------------------------------------------

void DressUp_PlayArea::touchesBegan(const engine::TouchSet& touches) {
    // The base handler runs first, and the eyes then get touchPoint as that call leaves it.
    // touchesMoved keeps the same order.
    PlayArea::touchesBegan(touches);
    eyeFollowBegan(touchPoint);
}

void DressUp_PlayArea::touchesMoved(const engine::TouchSet& touches) {
    PlayArea::touchesMoved(touches);
    eyeFollowMoved(touchPoint);
}

void DressUp_PlayArea::touchesEnded(const engine::TouchSet& touches) {
    PlayArea::touchesEnded(touches);
    // The eyes are first put back from following the finger, then made ready for the next touch.
    eyeFollowRestore();
    eyeFollowRearm();
}
