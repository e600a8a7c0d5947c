/*
 * Puts menus into a running scene, taps them with simulated fingers and checks what was claimed,
 * selected and activated. A finger event passes through the shared touch input to the menus and
 * then to a touch-enabled floor layer added before them, so the floor's log shows what no menu
 * took. Item callbacks bump counters owned by the test body. The MenuItemTest cases at the end
 * need no running scene: they call items and menus directly to check callbacks, images, opacity
 * and layout.
 */
#include "engine/menu/Menu.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

#include "engine/input/TouchTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;

namespace {

// The layer under the menus: records the touches that reach it.
class FloorLayer : public Layer {
public:
    std::string log;
    void touchesBegan(const TouchSet&) override { log += "began "; }
    void touchesEnded(const TouchSet&) override { log += "ended "; }
};

// The menu's place on screen; its item (100 × 50, anchored at its centre)
// sits at the menu's origin and so covers x 334..434, y 487..537.
constexpr Point kMenuAt{384, 512};
constexpr Size kItemSize{100, 50};

} // namespace

class MenuTest : public enginetest::TouchSceneTest {
protected:
    void SetUp() override {
        TouchSceneTest::SetUp();
        floor = createObject<FloorLayer>();
        // Without this the floor would hear nothing, and an empty log would no longer prove that a
        // menu took the touch.
        floor->setTouchEnabled(true);
        scene()->addChild(floor);
    }

    // A menu at kMenuAt holding one item that counts its activations.
    Menu* addMenu(Node* parent = nullptr, int* activations = nullptr, int z = 0) {
        // The pointer itself is captured, so the counter must outlive every tap the menu can still
        // receive. With null the item takes touches but counts nothing.
        MenuItem* item = MenuItem::create([activations](Ref*) {
            if (activations) ++*activations;
        });
        item->setContentSize(kItemSize);
        Menu* menu = Menu::createWithItem(item);
        menu->setPosition(kMenuAt);
        (parent ? parent : scene())->addChild(menu, z);
        return menu;
    }

    static MenuItem* itemOf(Menu* menu) { return menu->items().front(); }

    FloorLayer* floor = nullptr;
};

// --- Which touches a menu takes ---------------------------------------------------

struct ClaimCase {
    const char* name;
    std::function<void(Menu*, MenuItem*)> prepare;
    Point touch;
    bool claims;
};

// Each row changes at most one thing about a fresh menu and taps one point. The point must be
// carried into the item's own space, undoing scale and rotation, before it is compared with the
// 100 × 50 size.
TEST_F(MenuTest, TakesATouchOnlyOnAnEnabledVisibleItemTestedInTheItemsOwnSpace) {
    // From the centre (384, 512), scale 2 spans x 284..484, so 474 hits. A turn of 90 degrees
    // covers x 359..409 and y 462..562, so (384, 555) hits and (430, 512) misses. At 45 degrees
    // the bounding box reaches about 53 each way, yet the offset (45, 45) lies some 64 across the
    // item, whose half height is 25. The offset (32, -32) lies about 45 along its length, within
    // the half width of 50, which also fixes positive rotation as clockwise.
    const ClaimCase cases[] = {
        {"on the item", [](Menu*, MenuItem*) {}, {430, 535}, true},
        {"beside the item", [](Menu*, MenuItem*) {}, {440, 512}, false},
        {"disabled item", [](Menu*, MenuItem* i) { i->setEnabled(false); }, {384, 512}, false},
        {"hidden item", [](Menu*, MenuItem* i) { i->setVisible(false); }, {384, 512}, false},
        {"item scaled 2: wider", [](Menu*, MenuItem* i) { i->setScale(2.0f); }, {474, 512}, true},
        {"item scaled 0", [](Menu*, MenuItem* i) { i->setScale(0.0f); }, {384, 512}, false},
        {"item turned 90 degrees: tall", [](Menu*, MenuItem* i) { i->setRotation(90.0f); }, {384, 555}, true},
        {"item turned 90 degrees: narrow", [](Menu*, MenuItem* i) { i->setRotation(90.0f); }, {430, 512}, false},
        // The corner of its bounding box is not on the item.
        {"item turned 45 degrees: corner of its box",
         [](Menu*, MenuItem* i) { i->setRotation(45.0f); },
         {429, 557},
         false},
        {"item turned 45 degrees: along its length",
         [](Menu*, MenuItem* i) { i->setRotation(45.0f); },
         {416, 480},
         true},
        {"item placed", [](Menu*, MenuItem* i) { i->setPosition(-200, 0); }, {184, 512}, true},
        {"menu hidden", [](Menu* m, MenuItem*) { m->setVisible(false); }, {384, 512}, false},
        {"menu disabled", [](Menu* m, MenuItem*) { m->setEnabled(false); }, {384, 512}, false},
        {"menu touch off", [](Menu* m, MenuItem*) { m->setTouchEnabled(false); }, {384, 512}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Menu* menu = addMenu();
        c.prepare(menu, itemOf(menu));
        floor->log.clear();
        tap(c.touch);
        // A taken touch never reaches the layer under the menu.
        EXPECT_EQ(floor->log, c.claims ? "" : "began ended ");
        // A menu left in place would take the centre taps that later rows, such as the disabled
        // item, expect to fall through.
        menu->removeFromParent();
    }
}

// The hidden node is two levels above the menu, whose direct parent stays visible, so the check
// has to climb past the parent.
TEST_F(MenuTest, HiddenAncestorBlocksTheMenu) {
    Node* holder = Node::create();
    scene()->addChild(holder);
    Node* inner = Node::create();
    holder->addChild(inner);
    Menu* menu = addMenu(inner);
    holder->setVisible(false);
    down(1, kMenuAt);
    EXPECT_EQ(menu->state(), MenuState::Waiting);
    EXPECT_EQ(floor->log, "began ");
}

// Both menus cover the same rectangle, so only the offer order can decide between them. The winner
// keeps the finger until it is lifted.
TEST_F(MenuTest, LaterAddedMenuIsOfferedFirstAndATakenTouchReachesNoOtherHandler) {
    int firstActivations = 0, secondActivations = 0;
    Menu* first = addMenu(nullptr, &firstActivations);
    Menu* second = addMenu(nullptr, &secondActivations);
    down(1, kMenuAt);
    EXPECT_EQ(second->state(), MenuState::TrackingTouch);
    EXPECT_EQ(first->state(), MenuState::Waiting);
    up(1, kMenuAt);
    EXPECT_EQ(secondActivations, 1);
    EXPECT_EQ(firstActivations, 0);
    EXPECT_EQ(floor->log, "");
}

// Menus register when their layer enters the scene, children in order of
// arrival whatever their z and whether the layer was drawn before it entered.
TEST_F(MenuTest, OfferOrderFollowsArrivalEvenWhenTheLayerWasDrawnBeforeItEntered) {
    for (bool drawnFirst : {false, true}) {
        SCOPED_TRACE(drawnFirst ? "drawn before entering" : "not drawn");
        RefPtr<Layer> holder(Layer::create());
        int aboveActivations = 0, laterActivations = 0;
        // Were z to decide, this menu would win the tap. It arrived first, so the other one is
        // offered the touch before it.
        addMenu(holder.get(), &aboveActivations, 1);
        addMenu(holder.get(), &laterActivations); // z 0, added later
        if (drawnFirst) {
            NullRenderer renderer;
            holder->visit(renderer, AffineTransform::identity());
        }
        scene()->addChild(holder.get());
        tap(kMenuAt);
        EXPECT_EQ(laterActivations, 1);
        EXPECT_EQ(aboveActivations, 0);
        // Takes this round's menus away before their counters go out of scope and before the next
        // round taps the same point.
        holder->removeFromParent();
    }
}

// --- Tracking -----------------------------------------------------------------------

TEST_F(MenuTest, SelectsOnBeganActivatesOnEnded) {
    int activations = 0;
    Menu* menu = addMenu(nullptr, &activations);
    MenuItem* item = itemOf(menu);
    down(1, kMenuAt);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(activations, 0);
    up(1, kMenuAt);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(menu->state(), MenuState::Waiting);
}

// The point (600, 800) is far outside the item and (390, 515) is inside it. The menu keeps a
// claimed touch while the finger is off the item, so the second finger can come back and still
// activate.
TEST_F(MenuTest, MovingOffDeselectsAndMovingBackSelectsAgain) {
    int activations = 0;
    Menu* menu = addMenu(nullptr, &activations);
    MenuItem* item = itemOf(menu);
    down(1, kMenuAt);
    move(1, {600, 800});
    EXPECT_FALSE(item->isSelected());
    up(1, {600, 800});
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(menu->state(), MenuState::Waiting);

    down(2, kMenuAt);
    move(2, {600, 800});
    move(2, {390, 515});
    EXPECT_TRUE(item->isSelected());
    up(2, {390, 515});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(floor->log, "");
}

struct DisruptionCase {
    const char* name;
    std::function<void(Menu*)> disrupt;
    std::function<void(Menu*)> restore;
};

// In each row the menu is interrupted while it tracks a finger; the lift must then run nothing,
// leave the item unselected and return the menu to Waiting. The last tap proves that no leftover
// of the earlier fingers blocks a new one.
TEST_F(MenuTest, NeverStaysStuckTrackingAndDoesNotActivateWhenDisrupted) {
    const DisruptionCase cases[] = {
        {"turned off", [](Menu* m) { m->setTouchEnabled(false); }, [](Menu* m) { m->setTouchEnabled(true); }},
        {"disabled", [](Menu* m) { m->setEnabled(false); }, [](Menu* m) { m->setEnabled(true); }},
        {"hidden", [](Menu* m) { m->setVisible(false); }, [](Menu* m) { m->setVisible(true); }},
        {"parent hidden", [](Menu* m) { m->parent()->setVisible(false); },
         [](Menu* m) { m->parent()->setVisible(true); }},
        {"removed and added back",
         [](Menu* m) {
             // Removal drops the parent's reference, so this one keeps the menu alive until it is
             // added again.
             RefPtr<Menu> keep(m);
             Node* parent = m->parent();
             m->removeFromParent();
             parent->addChild(m);
         },
         [](Menu*) {}},
        {"item disabled", [](Menu* m) { m->items().front()->setEnabled(false); },
         [](Menu* m) { m->items().front()->setEnabled(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int activations = 0;
        Node* holder = Node::create();
        scene()->addChild(holder);
        Menu* menu = addMenu(holder, &activations);
        MenuItem* item = itemOf(menu);

        down(1, kMenuAt);
        // Stops here if the touch was not claimed, as the checks after the disruption would then
        // pass without proving anything.
        ASSERT_EQ(menu->state(), MenuState::TrackingTouch);
        c.disrupt(menu);
        up(1, kMenuAt);
        EXPECT_EQ(activations, 0);
        EXPECT_FALSE(item->isSelected());
        EXPECT_EQ(menu->state(), MenuState::Waiting);

        // Turned back on while the finger is still down, it ignores the rest of that touch.
        down(2, kMenuAt);
        c.disrupt(menu);
        c.restore(menu);
        up(2, kMenuAt);
        EXPECT_EQ(activations, 0);
        EXPECT_EQ(menu->state(), MenuState::Waiting);

        // And the next tap works.
        tap(kMenuAt, 3);
        EXPECT_EQ(activations, 1);
        holder->removeFromParent();
    }
}

// A cancel ends selection and tracking as a lift does, but skips the callback even though the
// finger is still on the item.
TEST_F(MenuTest, CancelledTouchUnselectsWithoutActivation) {
    int activations = 0;
    Menu* menu = addMenu(nullptr, &activations);
    down(1, kMenuAt);
    cancel(1);
    EXPECT_FALSE(itemOf(menu)->isSelected());
    EXPECT_EQ(menu->state(), MenuState::Waiting);
    EXPECT_EQ(activations, 0);
}

namespace {

// A menu that activates only when the touch ended where it began.
class StillTouchMenu : public Menu {
public:
    // Set at each began, before the base class decides on the claim, and compared exactly when the
    // touch ends.
    Point beganAt;
    bool touchBegan(Touch* touch) override {
        beganAt = touch->location();
        return Menu::touchBegan(touch);
    }

protected:
    bool activatesAtEnd(Touch* touch) const override { return touch->location() == beganAt; }
};

} // namespace

// The finger shifts by 10 to x 394, still inside the item's 334..434. A plain menu would activate
// there, so the refusal can only come from activatesAtEnd().
TEST_F(MenuTest, ASubclassDecidesAtTheEndWhetherTheItemIsActivated) {
    int activations = 0;
    MenuItem* item = MenuItem::create([&](Ref*) { ++activations; });
    item->setContentSize(kItemSize);
    // Filled through addChild() because Menu::createWithItem() would build a plain Menu without
    // the overrides.
    auto* menu = createObject<StillTouchMenu>();
    menu->addChild(item);
    menu->setPosition(kMenuAt);
    scene()->addChild(menu);

    down(1, kMenuAt);
    move(1, {kMenuAt.x + 10, kMenuAt.y});
    up(1, {kMenuAt.x + 10, kMenuAt.y});
    // Refused: unselected, nothing run, waiting for the next touch.
    EXPECT_EQ(activations, 0);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->state(), MenuState::Waiting);
    EXPECT_EQ(floor->log, "");

    tap(kMenuAt, 2);
    EXPECT_EQ(activations, 1);
}

// The claim must not depend on a callback: an image item with none serves as a backdrop that keeps
// taps from what lies under it.
TEST_F(MenuTest, ItemWithoutTargetStillTakesTheTouch) {
    MenuItemImage* backdrop = MenuItemImage::create("menu-test-backdrop.png", "menu-test-backdrop.png");
    ASSERT_FALSE(backdrop->hasCallback());
    Menu* menu = Menu::createWithItem(backdrop);
    menu->setPosition(kMenuAt);
    scene()->addChild(menu);
    tap(kMenuAt);
    EXPECT_EQ(floor->log, "");
    EXPECT_EQ(menu->state(), MenuState::Waiting);
}

// The callback takes out the menu that is still handling the lift, so its touch code must cope
// with losing its last outside owner. The second tap reaching the floor shows that the menu has
// gone.
TEST_F(MenuTest, ActivationFromTheItemsCallbackMayRemoveTheMenu) {
    // Declared before the item because the callback captures it by reference; it is filled in
    // before the first tap.
    Menu* menu = nullptr;
    MenuItem* item = MenuItem::create([&](Ref*) { menu->removeFromParent(); });
    item->setContentSize(kItemSize);
    menu = Menu::create({item});
    menu->setPosition(kMenuAt);
    scene()->addChild(menu);
    frames(1); // only the scene holds the menu now
    tap(kMenuAt);
    EXPECT_EQ(floor->log, "");
    tap(kMenuAt);
    EXPECT_EQ(floor->log, "began ended ");
}

// Two buttons lifted in one frame: the first that leads to another scene
// wins, and the second does nothing (it would build a scene nobody sees).
TEST_F(MenuTest, OnceAButtonOfTheFrameLeadsToAnotherSceneNoOtherActs) {
    RefPtr<Scene> next(Scene::create());
    int replays = 0, levels = 0;
    auto button = [&](Point at, std::function<void()> act) {
        MenuItem* item = MenuItem::create([act](Ref*) { act(); });
        item->setContentSize(kItemSize);
        Menu* menu = Menu::createWithItem(item);
        menu->setPosition(at);
        scene()->addChild(menu);
    };
    button({200, 300}, [&] {
        ++replays;
        // Only makes the scene pending. The swap waits for the next frame, so the old scene's
        // second button still gets its lift.
        Director::shared().replaceScene(next.get());
    });
    button({500, 300}, [&] { ++levels; });
    // The buttons cover x 150..250 and 450..550, so each finger is claimed by a different menu,
    // and no frame runs between the lifts.
    down(1, {200, 300});
    down(2, {500, 300});
    up(1, {200, 300});
    up(2, {500, 300});
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(levels, 0);
    EXPECT_EQ(Director::shared().pendingScene(), next.get());

    // In the next scene's frames buttons act again.
    frames(1);
    ASSERT_EQ(runningScene(), next.get());
    addMenu(nullptr, &levels);
    tap(kMenuAt);
    EXPECT_EQ(levels, 1);
}

// --- Items ----------------------------------------------------------------------

namespace {

class Target : public Node {
public:
    Ref* sender = nullptr;
    int plainCalls = 0;
    void withSender(Ref* s) { sender = s; }
    void plain() { ++plainCalls; }
};

} // namespace

// Calls activate() directly, without a menu or a touch. The sender handed over is the activated
// item itself, and a disabled item ignores the call.
TEST(MenuItemTest, MemberFunctionTargetsGetTheSender) {
    RefPtr<Target> target(createObject<Target>());
    MenuItemImage* withSender = MenuItemImage::create("a.png", "b.png", target.get(), &Target::withSender);
    MenuItemImage* plain = MenuItemImage::create("a.png", "b.png", target.get(), &Target::plain);
    withSender->activate();
    plain->activate();
    EXPECT_EQ(target->sender, withSender);
    EXPECT_EQ(target->plainCalls, 1);

    plain->setEnabled(false);
    plain->activate();
    EXPECT_EQ(target->plainCalls, 1);
}

// Size and description follow the normal image when it is replaced, whether by a sprite or by a
// file name. Which image is current depends on the item's state.
TEST(MenuItemTest, ImageItemTakesTheNormalImagesSizeAndFile) {
    Sprite* wide = Sprite::create();
    wide->setTextureRect(Rect(0, 0, 120, 40));
    MenuItemImage* item = MenuItemImage::create("menu-test-normal.png", "menu-test-selected.png");
    EXPECT_EQ(item->typeName(), "MenuItemImage");
    EXPECT_EQ(item->describeContent(), "menu-test-normal.png");
    EXPECT_EQ(item->contentSize(), TextureCache::shared().addImage("menu-test-normal.png")->size());

    item->setNormalImage(wide);
    EXPECT_EQ(item->contentSize(), Size(120, 40));
    item->setNormalImage("menu-test-other.png");
    EXPECT_EQ(item->describeContent(), "menu-test-other.png");

    item->selected();
    EXPECT_EQ(item->currentImage(), item->selectedImage());
    item->unselected();
    item->setEnabled(false); // no disabled image: the normal one
    EXPECT_EQ(item->currentImage(), item->normalImage());
}

// Opacity passes down two levels, from menu to item and from item to images. Both images are
// checked because only one is current at a time.
TEST(MenuItemTest, MenuOpacityReachesItemsAndTheirImages) {
    MenuItemImage* item = MenuItemImage::create("menu-test-normal.png", "menu-test-selected.png");
    Menu* menu = Menu::createWithItem(item);
    menu->setOpacity(50);
    EXPECT_EQ(item->opacity(), 50);
    EXPECT_EQ(item->normalImage()->opacity(), 50);
    EXPECT_EQ(item->selectedImage()->opacity(), 50);
    AutoreleasePool::current().drain();
}

// Positions are item centres around the menu's origin. The row starts at -105, giving -105 + 50 =
// -55 and, after 100 + 10, 5 + 50 = 55. The column starts at the top, 55, giving 55 - 10 = 45 and,
// after 20 + 10, 25 - 40 = -15.
TEST(MenuItemTest, AlignsItemsByTheirScaledSizes) {
    MenuItem* a = MenuItem::create();
    MenuItem* b = MenuItem::create();
    a->setContentSize({100, 20});
    b->setContentSize({50, 40});
    b->setScale(2.0f); // 100 × 80 on screen
    Menu* menu = Menu::create({a, b});

    menu->alignItemsHorizontallyWithPadding(10); // row 210 wide
    EXPECT_EQ(a->position(), Point(-55, 0));
    EXPECT_EQ(b->position(), Point(55, 0));

    menu->alignItemsVerticallyWithPadding(10); // column 110 high, first on top
    EXPECT_EQ(a->position(), Point(0, 45));
    EXPECT_EQ(b->position(), Point(0, -15));
    AutoreleasePool::current().drain();
}
