#include "content/MenuUi.h"

#include <string>

#include "content/BackRoutes.h"
#include "content/DecorData.h"
#include "content/UiBuilder.h"
#include "content/assets/DecorArt.h"
#include "decor/CustomizeScript.h"
#include "frontend/BackNavigation.h"
#include "frontend/MenuManager.h"
#include "frontend/Rating1.h"
#include "frontend/SoundManager.h"
#include "level/TutorialObjects.h"
#include "content/assets/Sprites.h"
#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/UI.h"
#include "platform/packages/shine/ShineEffect.h"

namespace menu {
namespace {

using engine::GameObject;
using engine::reflect::Arg;
using ui::Place;

const glm::vec4 kPanel{0.12f, 0.1f, 0.2f, 1.0f};     // pop-up backdrop: nothing behind it shows through
const glm::vec4 kCover{0.05f, 0.05f, 0.08f, 1.0f};   // full-screen cover
const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};        // behind a dialog
const glm::vec4 kPink{0.95f, 0.45f, 0.62f, 1.0f};    // the main buttons
const glm::vec4 kGreen{0.3f, 0.78f, 0.42f, 1.0f};    // go buttons
const glm::vec4 kBlue{0.28f, 0.55f, 0.95f, 1.0f};    // secondary buttons
const glm::vec4 kGold{0.96f, 0.72f, 0.2f, 1.0f};     // cash and ads
const glm::vec4 kRed{0.92f, 0.32f, 0.35f, 1.0f};     // warnings and marks
const glm::vec4 kInk{0.3f, 0.12f, 0.24f, 1.0f};      // lettering on the pink card
// The rate-us and quit dialogs show the medium rectangle in the banner's stead: 500 units high
// in the bottom left corner, the width of a portrait phone. They sit this far above the
// middle so that their lowest button clears it.
constexpr float kOverMrec = 190.0f;
// Heights in the shop, from the bottom edge: the banner's strip takes about the lowest 110,
// so the lowest buttons sit clear above it.
constexpr float kItemRowY = 400;  // the open category's item buttons
// The action buttons are 100 high, so they span 220 to 320 and stay just above the Back button's
// top edge at 215.
constexpr float kActionY = 270;   // Select, Buy and Try
// Back is 90 high, so its lower edge is at 170 - 45 = 125, which clears the banner's 110. Lowering
// this value by more than 15 would run it into the banner.
constexpr float kBackY = 170;     // the shop's Back buttons

// Wraps an integer for a reflected call. The kind has to be set along with the value, since it
// marks which member of the argument is in use.
Arg number(int v) {
  Arg a;
  a.kind = Arg::Kind::Number;
  a.number = v;
  return a;
}

// A button running `op` of a component.
engine::Button* control(engine::Component& target, const char* type, GameObject* parent, const std::string& name,
                        const Place& place, const std::string& label, const std::string& op, const glm::vec4& colour,
                        std::vector<Arg> args = {}) {
  // The method is named by text, so the compiler does not check it: renaming a controller method
  // means changing the strings passed here too. The type name goes into the listener's label,
  // while the handler itself is bound to `target`, so the two have to describe the same component.
  return ui::button(parent, name, place, label, std::string(type) + "." + op,
                    engine::reflect::handler(target, op, std::move(args)), colour);
}
// Keeps the "MenuManager" type name paired with a MenuManager target, so that callers give just
// the method and its arguments.
engine::Button* menuButton(MenuManager& m, GameObject* parent, const std::string& name, const Place& place,
                           const std::string& label, const std::string& op, const glm::vec4& colour,
                           std::vector<Arg> args = {}) {
  return control(m, "MenuManager", parent, name, place, label, op, colour, std::move(args));
}
// The same pairing for the shop's controller. Both wrappers move the argument list on, so a
// caller's list is not used again after the call.
engine::Button* shopButton(CustomizeScript& s, GameObject* parent, const std::string& name, const Place& place,
                           const std::string& label, const std::string& op, const glm::vec4& colour,
                           std::vector<Arg> args = {}) {
  return control(s, "CustomizeScript", parent, name, place, label, op, colour, std::move(args));
}

// A full-screen cover with a heading (inactive).
GameObject* fullCover(GameObject* parent, const std::string& name, const std::string& heading) {
  // The cover is switched off after its heading is added, and the caller stores the returned
  // object in a controller field so that it can be switched on later.
  GameObject* go = &ui::panel(parent, name, ui::fullScreen(), kCover)->gameObject();
  ui::text(go, "Heading", Place{{0.5f, 0.5f}, {0, 0}, {700, 120}}, heading, 52);
  go->setActive(false);
  return go;
}

// A dialog box with a heading, `y` units above the screen's middle (active; its owner decides).
GameObject* dialog(GameObject* parent, const std::string& name, const std::string& heading, float height = 560,
                   float y = 0.0f) {
  GameObject* go = &ui::panel(parent, name, Place{{0.5f, 0.5f}, {0, y}, {620, height}}, kPanel)->gameObject();
  ui::text(go, "Heading", Place{{0.5f, 0.5f}, {0, y + height * 0.5f - 90}, {560, 90}}, heading, 52)->bold = true;
  return go;
}

// A mark laid over a level button (it never takes the press).
GameObject* mark(GameObject* button, const std::string& name, const Place& at, const glm::vec4& colour,
                 const std::string& label, int fontSize) {
  // The trailing `false` keeps the panel from taking presses, so they reach the button underneath.
  // `at` is measured from the canvas anchor and not from the button, which is why callers pass the
  // button's own anchor and offset again. The mark is returned active.
  GameObject* go = &ui::panel(button, name, at, colour, false)->gameObject();
  ui::text(go, "Label", at, label, fontSize);
  return go;
}

// The rate-us controller on its pop-up `rate`: five stars, the rate button that pulses once a
// star is chosen, the close button, and the cover shown while the close waits for an ad.
void buildRatePanel(GameObject* rate) {
  auto& rating = *rate->addComponent<Rating1>();
  rate->addComponent<engine::Animation>();  // the pop-up's own entrance, switched off while a star is chosen
  GameObject* box = dialog(rate, "ratePanel", "Enjoying the salon?", 560, kOverMrec);
  rating.rateUs = rate;
  rating.ratePanel = box;
  rating.filled = assets::starSprite(true);
  rating.Empty = assets::starSprite(false);
  for (int s = 0; s < Rating1::kStars; ++s) {
    engine::reflect::Arg index;
    index.kind = engine::reflect::Arg::Kind::Number;
    index.number = s;
    engine::Button* star =
        ui::button(box, "Star" + std::to_string(s), Place{{0.5f, 0.5f}, {float(s - 2) * 105.0f, kOverMrec + 70}, {90, 90}}, "",
                   "Rating1.StarSelected", engine::reflect::handler(rating, "StarSelected", {index}),
                   glm::vec4(1.0f));
    auto* image = star->gameObject().getComponent<engine::Image>();
    image->sprite = s < 2 ? rating.filled : rating.Empty;
    image->rounded = false;
    // A soft warm glow over a filled star (a small white square there read as a speck).
    ui::panel(&star->gameObject(), "Glow", Place{{0.5f, 0.5f}, {float(s - 2) * 105.0f, kOverMrec + 70}, {84, 84}},
              glm::vec4(1.0f, 0.85f, 0.35f, 0.16f), false)
        ->gameObject()
        .setActive(s < 2);
    rating.Stars.push_back(&star->gameObject());
  }
  engine::Button* rateButton = ui::button(box, "rateUsButton", Place{{0.5f, 0.5f}, {0, kOverMrec - 60}, {320, 100}}, "Rate",
                                          "Rating1.RateUs", engine::reflect::handler(rating, "RateUs"), kGreen);
  auto* pulse = rateButton->gameObject().addComponent<engine::Animation>();
  engine::Animation::Clip clip;
  clip.name = "Pulse";
  clip.length = 0.8f;
  clip.wrapMode = engine::Animation::WrapMode::Loop;
  clip.scale = {{0.0f, glm::vec3(1.0f)}, {0.4f, glm::vec3(1.1f)}, {0.8f, glm::vec3(1.0f)}};
  pulse->addClip(clip);
  rateButton->gameObject().setActive(false);
  rating.rateUsButton = &rateButton->gameObject();
  ui::button(box, "CloseButton", Place{{0.5f, 0.5f}, {0, kOverMrec - 180}, {320, 100}}, "Later", "Rating1.closeRatePanel",
             engine::reflect::handler(rating, "closeRatePanel"), kBlue);
  rating.loadingPanelForAd = fullCover(rate, "loadingPanelForAd", "Please wait...");
}

// ---- main panel ----

void buildMainPanel(MenuManager& m, GameObject* root) {
  // An opaque card in front of the salon, which shows again in the shop.
  GameObject* panel = &ui::panel(root, "menuPanel", ui::fullScreen(), glm::vec4(0.98f, 0.72f, 0.78f, 1.0f))->gameObject();
  m.menuPanel = panel;
  ui::text(panel, "Title", Place{{0.5f, 0.78f}, {0, 0}, {680, 140}}, "Hair Salon", 96, kInk)->bold = true;
  ui::text(panel, "Subtitle", Place{{0.5f, 0.78f}, {0, -100}, {680, 60}}, "Cut, mask, tattoo and colour", 36, kInk);
  menuButton(m, panel, "PlayButton", Place{{0.5f, 0.5f}, {0, 60}, {420, 130}}, "Play", "GotoLevelSelection", kPink);
  menuButton(m, panel, "DecorButton", Place{{0.5f, 0.5f}, {0, -100}, {420, 120}}, "Decor shop", "GoToCustomizePanel",
             kBlue);
  // The switches, each with its "off" mark drawn over it, and the lowest row well above the
  // banner's 112-unit strip.
  engine::Button* sound =
      menuButton(m, panel, "SoundButton", Place{{0.5f, 0.0f}, {-210, 330}, {180, 110}}, "Sound", "ToggleSound", kBlue);
  m.noSoundSprite = mark(&sound->gameObject(), "noSoundSprite", Place{{0.5f, 0.0f}, {-210, 330}, {170, 10}}, kRed, "", 10);
  engine::Button* music =
      menuButton(m, panel, "MusicButton", Place{{0.5f, 0.0f}, {0, 330}, {180, 110}}, "Music", "ToggleMusic", kBlue);
  m.noMusicSprite = mark(&music->gameObject(), "noMusicSprite", Place{{0.5f, 0.0f}, {0, 330}, {170, 10}}, kRed, "", 10);
  menuButton(m, panel, "RateButton", Place{{0.5f, 0.0f}, {210, 330}, {180, 110}}, "Rate", "Rate", kGold);
  menuButton(m, panel, "PrivacyButton", Place{{0.5f, 0.0f}, {-210, 195}, {180, 90}}, "Privacy", "Privacy", kPanel);
  menuButton(m, panel, "MoreGamesButton", Place{{0.5f, 0.0f}, {0, 195}, {180, 90}}, "More", "MoreGames", kPanel);
  menuButton(m, panel, "QuitButton", Place{{0.5f, 0.0f}, {210, 195}, {180, 90}}, "Quit", "ShowQuitPanel", kRed);
}

// ---- level selection ----

void buildLevelSelection(MenuManager& m, GameObject* root, int levelCount) {
  // From 140 to 1150 units up the screen: above the banner's strip, under the wallet.
  GameObject* panel = &ui::panel(root, "levelSelectionPanel", Place{{0.5f, 0.5f}, {0, 5}, {700, 1010}}, kPanel)
                           ->gameObject();
  m.levelSelectionPanel = panel;
  ui::text(panel, "Heading", Place{{0.5f, 0.5f}, {0, 435}, {600, 90}}, "Choose a level", 56)->bold = true;
  constexpr int kColumns = 4;
  for (int i = 0; i < levelCount; ++i) {
    const Place at{{0.5f, 0.5f}, {(float(i % kColumns) - 1.5f) * 160.0f, 300.0f - float(i / kColumns) * 155.0f},
                   {140, 140}};
    engine::Button* b = menuButton(m, panel, "Level" + std::to_string(i + 1), at, std::to_string(i + 1),
                                   "SelectLevel", kPink, {number(i)});
    GameObject* button = &b->gameObject();
    // Children 1, 2 and 3: the lock, the unlock-with-an-ad mark and the try-with-an-ad mark.
    mark(button, "Lock", at, glm::vec4(0.1f, 0.08f, 0.14f, 0.7f), "", 20);
    Place corner{at.anchor, at.offset + glm::vec2(0, -48), {130, 40}};
    mark(button, "UnlockAd", corner, kGold, "AD: unlock", 22)->setActive(false);
    mark(button, "TrialAd", corner, kBlue, "AD: try", 22);
    // The glint of the highest open level, off until the lock rule lights it. It sweeps the
    // tile's straight middle, clear of its rounded corners, and never past its sides.
    Place bandAt{at.anchor, at.offset, {22, 96}};
    engine::Image* band = ui::panel(button, "Shine", bandAt, glm::vec4(1.0f, 1.0f, 1.0f, 0.45f), false);
    band->gameObject().setActive(false);
    auto* glint = button->addComponent<shine::ShineEffect>();
    glint->band = band;
    glint->width = 96.0f;
    glint->centreX = at.offset.x;
    glint->setEnabled(false);
    // A level the player has passed wears a green "Done" band along its top.
    GameObject* done = mark(button, "Done", Place{at.anchor, at.offset + glm::vec2(0, 50), {120, 34}}, kGreen, "Done", 22);
    done->setActive(false);
    m.levelDoneMarks.push_back(done);
    m.levelButtons.push_back(button);
  }
  menuButton(m, panel, "DecorButton", Place{{0.5f, 0.5f}, {150, -440}, {300, 90}}, "Decor shop", "GotoCustomize", kBlue);
  // The way back to the main menu (the Back key presses it too).
  menuButton(m, panel, "BackButton", Place{{0.5f, 0.5f}, {-180, -440}, {240, 90}}, "Back", "BackFromLevelSelection",
             kPink);
  panel->setActive(false);
}

// ---- decor shop ----

// The item buttons of one category: a frame (the image the shop marks) round the item's picture.
void buildItemPanel(CustomizeScript& shop, TutorialObjects& tutorial, GameObject* parent, int panelIndex,
                    const char* previewOp, const char* stem, CustomizeScript::ImageList& images) {
  // The panel index is used directly as the catalogue category, so the shop's panels and the
  // catalogue's categories have to keep the same order.
  const auto& items = decordata::catalogue().items[std::size_t(panelIndex)];
  const bool texture = decordata::kTextureCategory[std::size_t(panelIndex)];
  GameObject* panel = ui::group(parent, std::string("ItemPanel") + std::to_string(panelIndex),
                                Place{{0.5f, 0.0f}, {0, kItemRowY}, {700, 130}});
  // Up to six items stand 110 apart; more are squeezed to share 640. Six items have centres from
  // -275 to 275, and eight are 80 apart, from -280 to 280. The size test also keeps an empty
  // category away from the division.
  const float step = items.size() > 6 ? 640.0f / float(items.size()) : 110.0f;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Place at{{0.5f, 0.0f}, {(float(i) - float(items.size() - 1) * 0.5f) * step, kItemRowY}, {100, 100}};
    engine::Button* b = shopButton(shop, panel, std::string(stem) + std::to_string(i), at, "", previewOp,
                                   glm::vec4(1.0f), {number(int(i))});
    // Chair buttons get a second listener besides the preview, which moves the tutorial on. Its
    // argument 2 matches the position of the "Buy it with cash" hint in the list built by
    // buildShop.
    if (panelIndex == CustomizeScript::Chairs)
      b->addListener("TutorialObjects.NextTutorial", engine::reflect::handler(tutorial, "NextTutorial", {number(2)}));
    auto* frame = b->gameObject().getComponent<engine::Image>();
    frame->sprite = assets::decorFrameSprite(false);
    // The list grows in item order, so the index a button sends to its preview method also finds
    // that button's frame here.
    images.push_back(frame);
    // The picture is a separate child because the button's own image serves as the frame. At 78
    // inside 100 it leaves a rim of 11 on each side, so a changed frame stays visible round it.
    engine::Image* picture = ui::panel(&b->gameObject(), "Picture", Place{at.anchor, at.offset, {78, 78}},
                                       glm::vec4(1.0f), false);
    picture->sprite = assets::decorButtonSprite(std::string(stem) + std::to_string(i), items[i], texture);
    ui::text(&b->gameObject(), "Price", Place{at.anchor, at.offset + glm::vec2(0, -66), {110, 34}},
             items[i].price == 0 ? "free" : std::to_string(items[i].price), 24);
  }
  panel->setActive(false);
  // Called for panels 0 upwards, so an entry's position equals the number its category button
  // sends to selectItem.
  shop.ItemPanels.push_back(panel);
}

// Builds two groups that occupy the same strip of the screen: the category row and the open
// category's items with their actions. The category buttons' second row at y = 280 lies over the
// action row at 270, so the two groups have to be shown in turn. The categories start active and
// the items inactive.
void buildShop(MenuManager& m, CustomizeScript& shop, TutorialObjects& tutorial, GameObject* root) {
  GameObject* screen = ui::group(root, "CustomizScreen", ui::fullScreen());
  m.CustomizScreen = screen;
  ui::panel(screen, "Shelf", Place{{0.5f, 0.0f}, {0, 260}, {720, 520}}, glm::vec4(0.1f, 0.08f, 0.18f, 0.8f));

  // The category row.
  GameObject* categories = ui::group(screen, "MainButtonsItems", ui::fullScreen());
  shop.MainButtonsItems = categories;
  // Labels are in panel order, the same order as the operations table below and the category
  // cameras in the scene. A new or moved category has to change in each of them.
  static const char* const kLabels[CustomizeScript::PanelCount] = {"Chairs", "Stickers", "Sofa", "Carpet",
                                                                   "Wall",   "Fan",      "Lamp", "Furniture"};
  for (int p = 0; p < CustomizeScript::PanelCount; ++p) {
    const Place at{{0.5f, 0.0f}, {(float(p % 4) - 1.5f) * 172.0f, 400.0f - float(p / 4) * 120.0f}, {160, 100}};
    engine::Button* b = shopButton(shop, categories, std::string(kLabels[p]) + "Button", at, kLabels[p], "selectItem",
                                   kPink, {number(p)});
    // The button's label is its one text at this point, so the search finds it. The smaller size
    // suits buttons 160 wide.
    b->gameObject().getComponentInChildren<engine::Text>()->fontSize = 30;
    if (p == CustomizeScript::Chairs)
      b->addListener("TutorialObjects.NextTutorial", engine::reflect::handler(tutorial, "NextTutorial", {number(1)}));
  }
  // This Back calls the menu manager, whereas the Back button in the items group calls the shop.
  // They share a name and a place but sit in different groups.
  menuButton(m, categories, "BackButton", Place{{0.5f, 0.0f}, {0, kBackY}, {300, 90}}, "Back", "Backfromcustomize", kBlue);

  // The open panel's items and its three action buttons.
  GameObject* actions = ui::group(screen, "ItemsButtons", ui::fullScreen());
  shop.ItemsButtons = actions;
  struct PanelOps {
    const char* op;
    const char* stem;
    CustomizeScript::ImageList* images;
  };
  // Each row joins a panel's preview method, its item name stem and the shop list that receives
  // its frames. The pointers refer to the shop's own members, so the panels fill the controller's
  // lists directly. The textured categories use the same stems as the scene does when it asks for
  // their textures.
  const PanelOps panels[CustomizeScript::PanelCount] = {
      {"SelectChairs", "chairs", &shop.ChairImg},      {"SelectStickers", "sticker", &shop.StickerImg},
      {"SelectSofa", "sofa", &shop.sofaImg},           {"SelectCarpet", "carpet", &shop.CarpetImg},
      {"SelectWall", "wall", &shop.WallImg},           {"SelectFan", "fan", &shop.FanImg},
      {"SelectLamp", "lamp", &shop.CellingLampImg},    {"SelectFurniture", "furniture", &shop.FurnitureImg}};
  for (int p = 0; p < CustomizeScript::PanelCount; ++p)
    buildItemPanel(shop, tutorial, actions, p, panels[p].op, panels[p].stem, *panels[p].images);
  // Select is centred and spans -150 to 150, while Buy covers -310 to -10 and Try covers 10 to
  // 310. It therefore overlaps both, and the row reads properly when either Select or the other
  // two are shown.
  shop.SelectButton = &shopButton(shop, actions, "SelectButton", Place{{0.5f, 0.0f}, {0, kActionY}, {300, 100}}, "Select",
                                  "SelectItem", kGreen)->gameObject();
  // The button's own label is left empty because it carries two texts side by side: a fixed "Buy"
  // and a price that the shop can rewrite through PriceTxt without touching the word.
  engine::Button* buy =
      shopButton(shop, actions, "BuyButton", Place{{0.5f, 0.0f}, {-160, kActionY}, {300, 100}}, "", "BuyItem", kGreen);
  ui::text(&buy->gameObject(), "BuyLabel", Place{{0.5f, 0.0f}, {-200, kActionY}, {120, 60}}, "Buy", 38)->bold = true;
  shop.PriceTxt = ui::text(&buy->gameObject(), "PriceTxt", Place{{0.5f, 0.0f}, {-90, kActionY}, {120, 60}}, "0", 34);
  shop.PriceTxt->color = glm::vec4(1.0f, 0.95f, 0.6f, 1.0f);
  shop.BuyButton = &buy->gameObject();
  shop.WatchADToGetFreeItem = &shopButton(shop, actions, "WatchADToGetFreeItem",
                                          Place{{0.5f, 0.0f}, {160, kActionY}, {300, 100}}, "Try (ad)", "WatchADTo_GetItem",
                                          kGold)->gameObject();
  shopButton(shop, actions, "BackButton", Place{{0.5f, 0.0f}, {0, kBackY}, {300, 90}}, "Back", "BackToSelectItem", kBlue);
  actions->setActive(false);
  // The unselected sprite is requested with the same argument as the frame each item button starts
  // with, so an untouched item looks like one that has been unmarked.
  shop.UnSelectButtonSprite = assets::decorFrameSprite(false);
  shop.SelectButtonSprites = assets::decorFrameSprite(true);

  // The shop tutorial: a hint at each step; the last step is never shown.
  static const char* const kSteps[] = {"Pick Chairs to furnish the salon", "Tap a chair to see it in the salon",
                                       "Buy it with cash, or try it with an ad", "Press Select to use a chair you own", ""};
  // The hints share one place, so they are meant to be seen one at a time, and each starts
  // inactive. Their order matters: the Chairs button sends 1 and a chair item sends 2, matching
  // "Tap a chair" and "Buy it". Inserting a step earlier would shift those numbers.
  for (const char* step : kSteps) {
    GameObject* hint = &ui::panel(screen, "TutorialStep", Place{{0.5f, 1.0f}, {0, -230}, {620, 80}},
                                  glm::vec4(1.0f, 0.95f, 0.7f, 0.92f), false)->gameObject();
    ui::text(hint, "Text", Place{{0.5f, 1.0f}, {0, -230}, {600, 70}}, step, 32)->color = glm::vec4(0.3f, 0.15f, 0.3f, 1.0f);
    hint->setActive(false);
    tutorial.tutorials.push_back(hint);
  }
  shop.tutorialscript = &tutorial;
  screen->setActive(false);
}

// ---- overlays ----

void buildOverlays(MenuManager& m, GameObject* root) {
  // The 200-cash offer.
  GameObject* offer = &ui::panel(root, "WatchAdToGet200Coins", ui::fullScreen(), kDim)->gameObject();
  GameObject* box = dialog(offer, "Box", "Free cash");
  ui::text(box, "Message", Place{{0.5f, 0.5f}, {0, 80}, {560, 80}}, "Watch a video for 200 cash?", 36);
  menuButton(m, box, "WatchButton", Place{{0.5f, 0.5f}, {0, -60}, {320, 110}}, "Watch", "WatchAdToGetCash", kGold);
  menuButton(m, box, "NoNeedButton", Place{{0.5f, 0.5f}, {0, -190}, {320, 100}}, "No thanks", "NoNeed", kBlue);
  offer->setActive(false);
  m.WatchAdToGet200Coins = offer;

  // The outside-link confirmation.
  GameObject* link = &ui::panel(root, "ExternalLinkPanel", ui::fullScreen(), kDim)->gameObject();
  GameObject* linkBox = dialog(link, "Box", "Leave the game?");
  ui::text(linkBox, "Message", Place{{0.5f, 0.5f}, {0, 80}, {560, 80}}, "The link opens in your browser.", 34);
  menuButton(m, linkBox, "YesButton", Place{{0.5f, 0.5f}, {0, -60}, {320, 110}}, "Open", "GoToLink", kGreen);
  menuButton(m, linkBox, "NoButton", Place{{0.5f, 0.5f}, {0, -190}, {320, 100}}, "Cancel", "CloseExternalLinkPanel",
             kBlue);
  link->setActive(false);
  m.ExternalLinkPanel = link;

  // The rate-us panel: its container is the rate-us controller's pop-up.
  GameObject* rate = &ui::panel(root, "ratepanel", ui::fullScreen(), kDim)->gameObject();
  buildRatePanel(rate);
  rate->setActive(false);
  m.ratepanel = rate;

  // The quit dialog: its box, and the cover shown while it closes.
  GameObject* quit = &ui::panel(root, "QuitPanel", ui::fullScreen(), kDim)->gameObject();
  GameObject* quitBox = dialog(quit, "quitPanel", "Leave the salon?", 560, kOverMrec);
  menuButton(m, quitBox, "YesButton", Place{{0.5f, 0.5f}, {0, kOverMrec + 20}, {320, 110}}, "Quit", "QuitApp", kRed);
  menuButton(m, quitBox, "NoButton", Place{{0.5f, 0.5f}, {0, kOverMrec - 120}, {320, 100}}, "Stay", "HideQuitPanel",
             kGreen);
  m.quitPanel = quitBox;
  m.LoadingPanelForAd = fullCover(quit, "LoadingPanelForAd", "Please wait...");
  quit->setActive(false);
  m.QuitPanel = quit;

  m.loadingPanel = fullCover(root, "loadingPanel", "Loading...");
}

// The Back key on the menu, the top-most panel first: each overlay's way out, then the shop's
// back buttons, the level selection's, and on the main menu panel the quit dialog.
void buildBackRoutes(MenuManager& m, CustomizeScript& shop, GameObject* root) {
  auto& back = *root->addComponent<BackNavigation>();
  backroutes::addSurvivors(back);
  backroutes::add(back, m.loadingPanel.get());
  backroutes::add(back, m.quitPanel.get(), backroutes::find(m.quitPanel.get(), "NoButton"));
  backroutes::add(back, m.QuitPanel.get());
  GameObject* rateBox = backroutes::find(m.ratepanel.get(), "ratePanel");
  backroutes::add(back, rateBox, backroutes::find(rateBox, "CloseButton"));
  backroutes::add(back, m.ratepanel.get());
  backroutes::add(back, m.ExternalLinkPanel.get(), backroutes::find(m.ExternalLinkPanel.get(), "NoButton"));
  backroutes::add(back, m.WatchAdToGet200Coins.get(), backroutes::find(m.WatchAdToGet200Coins.get(), "NoNeedButton"));
  backroutes::add(back, shop.ItemsButtons.get(), backroutes::find(shop.ItemsButtons.get(), "BackButton"));
  backroutes::add(back, shop.MainButtonsItems.get(), backroutes::find(shop.MainButtonsItems.get(), "BackButton"));
  backroutes::add(back, m.levelSelectionPanel.get(), backroutes::find(m.levelSelectionPanel.get(), "BackButton"));
  backroutes::add(back, m.menuPanel.get(), backroutes::find(m.menuPanel.get(), "QuitButton"));
}

}  // namespace

void buildUi(MenuManager& m, CustomizeScript& shop, TutorialObjects& tutorial, int levelCount) {
  GameObject* root = ui::canvas("MenuCanvas", 0);
  buildLevelSelection(m, root, levelCount);
  buildMainPanel(m, root);
  buildShop(m, shop, tutorial, root);
  // The wallet, on top of every screen but the covers. The amount ends a gap short of the "+"
  // and grows to the left, so more digits never run into it.
  ui::panel(root, "CashBar", Place{{0.0f, 1.0f}, {170, -90}, {300, 84}}, glm::vec4(0.1f, 0.08f, 0.18f, 0.85f), false);
  ui::text(root, "CashLabel", Place{{0.0f, 1.0f}, {72, -90}, {90, 60}}, "Cash", 28);
  m.CustomizeCashTxt = ui::text(root, "CustomizeCashTxt", Place{{0.0f, 1.0f}, {180, -90}, {130, 60}}, "0", 38);
  m.CustomizeCashTxt->color = kGold;
  m.CustomizeCashTxt->alignment = engine::Text::Alignment::Right;
  // The "+" that offers cash for an ad goes with the number it adds to.
  menuButton(m, &m.CustomizeCashTxt->gameObject(), "GetCashButton", Place{{0.0f, 1.0f}, {285, -90}, {60, 60}}, "+",
             "GetCash", kGold);
  buildOverlays(m, root);
  buildBackRoutes(m, shop, root);
}

}  // namespace menu
