/*
 * Drives a decor shop of eight categories: it puts stored choices back into the scene, previews
 * tapped items, and confirms, sells or lends the previewed one. Every preview, tapped or replayed
 * from the store, leaves its index in a number kept per panel and sets the shared select, buy and
 * trial buttons. SelectItem and BuyItem then act on that index for the panel whose open flag is
 * set, so selectItem has to come first. Confirming writes the choice to the preferences store and
 * closes the panel through BackToSelectItem, which replays the stored choice and counts toward an
 * ad. A trial takes the same confirming path with extra flags, which start later uses to take it
 * back.
 */
#include "decor/CustomizeScript.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "decor/StoredChoice.h"
#include "frontend/MenuManager.h"
#include "frontend/PopUpManager.h"
#include "frontend/SoundManager.h"
#include "level/TutorialObjects.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/PrefsGroup.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/UI.h"
#include "platform/packages/camerarig/VirtualCamera.h"
#include "platform/services/CrashReporter.h"

namespace {

using Panel = CustomizeScript::Panel;

engine::Prefs& prefs() { return engine::Prefs::instance(); }

// Store key stems of the panels, in panel order.
constexpr std::array<const char*, Panel::PanelCount> kStem = {"chairs", "sticker", "sofa", "carpet",
                                                                "wall",   "fan",     "lamp", "furniture"};
// The breadcrumb that ends opening each panel.
constexpr std::array<const char*, Panel::PanelCount> kOpenCrumb = {
    "selectItem_Chair", "selectItem_sticker", "selectItem_sofa", "selectItem_carpet",
    "selectItem_wall",  "selectItem_fan",     "selectItem_lamp", "selectItem_furniture"};

// Orders in which the shop walks its categories (only one panel is ever open, so the order
// decides nothing but what a reader expects).
constexpr std::array<int, Panel::PanelCount> kPreviewOrder = {Panel::Chairs, Panel::Lamp,     Panel::Sofa,
                                                              Panel::Furniture, Panel::Carpet, Panel::Stickers,
                                                              Panel::Wall, Panel::Fan};
constexpr std::array<int, Panel::PanelCount> kConfirmOrder = {Panel::Chairs, Panel::Sofa,      Panel::Carpet,
                                                              Panel::Wall,   Panel::Fan,       Panel::Lamp,
                                                              Panel::Furniture, Panel::Stickers};
constexpr std::array<int, Panel::PanelCount> kTrialOrder = {Panel::Chairs, Panel::Sofa,      Panel::Carpet,
                                                            Panel::Wall,   Panel::Lamp,      Panel::Furniture,
                                                            Panel::Stickers, Panel::Fan};
constexpr std::array<int, Panel::PanelCount> kBuyOrder = {Panel::Chairs, Panel::Sofa, Panel::Stickers, Panel::Carpet,
                                                          Panel::Wall,   Panel::Fan,  Panel::Lamp,     Panel::Furniture};

// The swap falls within the rise of the dissolve. At 60 frames a second an amount starting at 0 is
// near 0.64 after these 30 frames and passes 0.9 after about 68.
constexpr float kTextureDelay = 0.5f;  // seconds before a chosen texture reaches its surface
constexpr float kRiseTop = 0.9f;       // a rising dissolve turns back here
// Call_Ad stores 1, 2 and 3 for the first closings; the fourth makes 4, which divides evenly, so
// an ad is requested and the count returns to 0.
constexpr int kAdEvery = 4;            // panel closings per interstitial request

std::string owned(int panel, int a) { return PrefKeys::decorOwned(kStem[std::size_t(panel)], a); }
std::string selected(int panel) { return PrefKeys::decorSelected(kStem[std::size_t(panel)]); }
std::string fromAd(int panel) { return PrefKeys::decorFromAd(kStem[std::size_t(panel)]); }
// Item 0 counts as owned without a look at the store, so every category has something to fall back
// on when a trial ends.
bool isOwned(int panel, int a) { return a == 0 || prefs().getInt(owned(panel, a)) == 1; }

void show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->setActive(shown);
}

// The pointer is borrowed from the renderer's list. It is null when the surface is missing or has
// no such slot, so callers test it before use.
engine::Material* surfaceMaterial(const engine::Ref<engine::MeshRenderer>& surface, std::size_t slot = 0) {
  if (!surface || slot >= surface->materials.size()) return nullptr;
  return surface->materials[slot].get();
}

// One frame of a surface's dissolve: up toward 1 until 0.9 is passed, then back down toward 0.
void dissolveStep(engine::Material* material, bool& rising, bool& falling, float dt) {
  // Without a material the flags stay as they are, and a pending dissolve waits instead of being
  // dropped.
  if (!material) return;
  constexpr const char* kAmount = "_DissolveAmount";
  if (rising) {
    float amount = material->getFloat(kAmount);
    // The test reads the amount before this frame's step, so the turning frame still climbs once
    // more and the fall begins on the next one.
    if (amount >= kRiseTop) {
      rising = false;
      falling = true;
    }
    // Covers a share of the remaining distance, so the rise slows as it nears 1. The clamp keeps a
    // long frame from overshooting: at 0.5 seconds or more the share is 1 and the amount lands on
    // 1.
    amount += (1.0f - amount) * std::clamp(2.0f * dt, 0.0f, 1.0f);
    material->setFloat(kAmount, amount);
  } else if (falling) {
    // Reached only while not rising. A new choice made during the fall sets the rising flag again,
    // and that branch is tested first, so the amount climbs from wherever it stands.
    float amount = material->getFloat(kAmount);
    if (amount == 0.0f) falling = false;
    // Falls at half the rate of the rise: at 60 frames a second an amount of 0.9 is still about
    // 0.33 one second later.
    amount += (0.0f - amount) * std::clamp(dt, 0.0f, 1.0f);
    material->setFloat(kAmount, amount);
  }
}

}  // namespace

// ---- start and frame ----

void CustomizeScript::start() {
  // Records the first item of each category as owned in the store too, whatever was there before.
  for (const int panel : {Panel::Chairs, Panel::Stickers, Panel::Sofa, Panel::Carpet, Panel::Wall, Panel::Fan,
                          Panel::Lamp, Panel::Furniture})
    prefs().setInt(owned(panel, 0), 1);
  // Marks the buttons of all categories before the trial check, because the trial branch previews
  // only the categories that carry a trial mark.
  for (int panel = 0; panel < Panel::PanelCount; ++panel)
    markButtons(buttonsOf(panel), decor::storedChoice(selected(panel), std::size_t(itemCount(panel)), "CustomizeScript"));
  // A trial still flagged when the shop starts ends here. The refresh does its own previews, so
  // the usual round below is skipped.
  if (prefs().getInt(PrefKeys::ItemGetFromAd) == 1) {
    AfterTrialRefreshAllItem();
    return;
  }
  // Each preview also rewrites the shared select and buy buttons, so they show the state of the
  // last category previewed until a panel is opened.
  for (const int panel : kPreviewOrder) previewStored(panel);
}

// The two carpet surfaces keep separate flags, so each turns back on its own material's amount.
// The wall has no dissolve and is absent here.
void CustomizeScript::update() {
  const float dt = engine::Engine::current().time().deltaTime;
  dissolveStep(surfaceMaterial(CustomizeStickerMesh), IsStickerItemSelect, IsStickerItemDeSelect, dt);
  dissolveStep(surfaceMaterial(CustomizeCarpetMesh), IsCarpetItemSelect, IsCarpetItemDeSelect, dt);
  dissolveStep(surfaceMaterial(CustomizeCarpetMesh1), IsCarpetItemSelect1, IsCarpetItemDeSelect1, dt);
}

// ---- panels ----

void CustomizeScript::selectItem(int panel) {
  // openOf, previewOf and buttonsOf index their tables unchecked, so a bad panel number has to be
  // stopped here.
  if (panel < 0 || panel >= Panel::PanelCount) {
    engine::Log::error("CustomizeScript.selectItem: there is no panel " + std::to_string(panel));
    return;
  }
  crumb("selectItem_1");
  // Clearing all flags before setting one keeps a single panel open. SelectItem, BuyItem and
  // BackToSelectItem rely on that when they stop at the first open panel they find.
  for (int p = 0; p < Panel::PanelCount; ++p) openOf(p) = false;
  show(MainButtonsItems, false);
  crumb("selectItem_2GameObject[]");
  for (const ObjectRef& p : ItemPanels) show(p, false);
  crumb("selectItem_3VirtualCamera[]");
  for (const auto& cam : Camera)
    if (cam) cam->gameObject().setActive(false);
  crumb("selectItem_4");
  show(ItemsButtons, true);
  // The camera and panel lists may be shorter than the number of categories, so each is checked by
  // itself; a missing entry simply leaves nothing switched on.
  if (std::size_t(panel) < Camera.size() && Camera[std::size_t(panel)])
    Camera[std::size_t(panel)]->gameObject().setActive(true);
  if (std::size_t(panel) < ItemPanels.size()) show(ItemPanels[std::size_t(panel)], true);
  crumb("selectItem_5");

  // Resets the preview index to the stored choice, so confirming without tapping an item saves
  // that choice again instead of a leftover preview.
  previewStored(panel);
  openOf(panel) = true;
  // Two categories stand where others would hide them from their camera.
  if (panel == Panel::Stickers) hideAll(Sofaitem);
  if (panel == Panel::Furniture) hideAll(Seatsitem);
  crumb(kOpenCrumb[std::size_t(panel)]);
}

// Closes the open panel and returns to the main buttons. Replaying the stored choice drops a
// preview that was never confirmed; after SelectItem the store already holds the new choice, so
// the same step keeps it.
void CustomizeScript::BackToSelectItem() {
  for (const ObjectRef& p : ItemPanels) show(p, false);
  for (const auto& cam : Camera)
    if (cam) cam->gameObject().setActive(false);
  show(ItemsButtons, false);
  show(MainButtonsItems, true);
  for (const int panel : kPreviewOrder) {
    if (!openOf(panel)) continue;
    openOf(panel) = false;
    previewStored(panel);
    // Brings back the chairs that selectItem hid for the furniture camera; the next line does the
    // same for the sofas behind the stickers.
    if (panel == Panel::Furniture) previewStored(Panel::Chairs);
    if (panel == Panel::Stickers) previewStored(Panel::Sofa);
    break;
  }
  // Runs on every call, even when no panel was open, so each return to the main buttons counts as
  // a closing.
  Call_Ad();
}

void CustomizeScript::Call_Ad() {
  // Get_Item_AfterAd sets this flag just before it confirms. The closing that follows a rewarded
  // ad therefore asks for no interstitial, and the count toward the next one starts again from 0.
  if (prefs().getInt(PrefKeys::StopShowingAd) == 1) {
    prefs().setInt(PrefKeys::StopShowingAd, 0);
    prefs().setInt(PrefKeys::ShowOnSelect, 0);
    prefs().save();
    return;
  }
  const int count = prefs().getInt(PrefKeys::ShowOnSelect) + 1;
  prefs().setInt(PrefKeys::ShowOnSelect, count);
  prefs().save();
  if (count % kAdEvery != 0) return;
  if (AdsManager::instance) {
    // The cover is optional: without a menu the reference is null and show does nothing. It goes
    // up before the ad call and comes down as soon as that call returns.
    const engine::Ref<engine::GameObject> cover = MenuManager::Instance ? MenuManager::Instance->loadingPanel : nullptr;
    show(cover, true);
    AdsManager::instance->ShowInterstitialAfterBuffer(nullptr, 0.5f);
    show(cover, false);
  }
  // The count restarts even when there is no ads manager, so a due request is not carried over to
  // the next closing.
  prefs().setInt(PrefKeys::ShowOnSelect, 0);
  prefs().save();
}

// ---- previews ----

void CustomizeScript::SelectChairs(int a) { previewObject(Panel::Chairs, Seatsitem, a); }
void CustomizeScript::SelectSofa(int a) { previewObject(Panel::Sofa, Sofaitem, a); }
void CustomizeScript::SelectFan(int a) { previewObject(Panel::Fan, Fanitem, a); }
void CustomizeScript::SelectLamp(int a) { previewObject(Panel::Lamp, CellingLampsitem, a); }
void CustomizeScript::SelectFurniture(int a) { previewObject(Panel::Furniture, Furnitureitem, a); }

// The button mark and the offer change at once, while the texture waits for StickerDelay so that
// it changes under the dissolve. A bad index returns before anything is touched.
void CustomizeScript::SelectStickers(int a) {
  if (a < 0 || a >= itemCount(Panel::Stickers)) return;
  markTexturePreview(Panel::Stickers, a);
  IsStickerItemSelect = true;
  startRoutine(StickerDelay(a));
}

void CustomizeScript::SelectCarpet(int a) {
  if (a < 0 || a >= itemCount(Panel::Carpet)) return;
  markTexturePreview(Panel::Carpet, a);
  // Both carpet surfaces start dissolving together, and one routine later gives them the same
  // texture.
  IsCarpetItemSelect = true;
  IsCarpetItemSelect1 = true;
  startRoutine(CarpetDelay(a));
}

void CustomizeScript::SelectWall(int a) {
  if (a < 0 || a >= itemCount(Panel::Wall)) return;
  markTexturePreview(Panel::Wall, a);
  // The wall's texture goes on the second material slot and changes at once, with neither delay
  // nor dissolve.
  if (engine::Material* wall = surfaceMaterial(CustomizeWallMesh, 1)) wall->setMainTexture(Wallitem[std::size_t(a)].item);
}

engine::Routine CustomizeScript::StickerDelay(int a) {
  co_await engine::waitForSeconds(kTextureDelay);
  // The index was checked before the wait; it is checked again because the list and the surface
  // are looked up afresh afterwards.
  if (engine::Material* m = surfaceMaterial(CustomizeStickerMesh); m && std::size_t(a) < Stickeritem.size())
    m->setMainTexture(Stickeritem[std::size_t(a)].item);
}

engine::Routine CustomizeScript::CarpetDelay(int a) {
  co_await engine::waitForSeconds(kTextureDelay);
  if (std::size_t(a) >= Carpetitem.size()) co_return;
  if (engine::Material* m = surfaceMaterial(CustomizeCarpetMesh)) m->setMainTexture(Carpetitem[std::size_t(a)].item);
  if (engine::Material* m = surfaceMaterial(CustomizeCarpetMesh1)) m->setMainTexture(Carpetitem[std::size_t(a)].item);
}

void CustomizeScript::previewObject(int panel, std::vector<Items>& list, int a) {
  // Returning before hideAll leaves the item on show in place when the index is bad. After that,
  // hiding the whole list and showing one entry keeps a single object of the category visible.
  if (a < 0 || std::size_t(a) >= list.size()) return;
  hideAll(list);
  markButtons(buttonsOf(panel), a);
  show(list[std::size_t(a)].item, true);
  previewOf(panel) = a;
  offerFor(panel, a, list[std::size_t(a)].itemPrice);
}

// Shared by the categories that change a texture instead of switching objects. The callers have
// already checked the index and change the surface themselves.
void CustomizeScript::markTexturePreview(int panel, int a) {
  markButtons(buttonsOf(panel), a);
  previewOf(panel) = a;
  offerFor(panel, a, priceOf(panel, a));
}

// Buttons pair with items by position. An index that matches no button leaves them all with the
// unselected sprite.
void CustomizeScript::markButtons(ImageList& buttons, int a) const {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]) buttons[i]->sprite = int(i) == a ? SelectButtonSprites : UnSelectButtonSprite;
}

// Ownership alone decides the offer. A trial item is stored as the choice but never marked as
// owned, so previewing it again still shows its price and the buy button.
void CustomizeScript::offerFor(int panel, int a, int price) {
  const bool offer = !isOwned(panel, a);
  show(SelectButton, !offer);
  show(BuyButton, offer);
  show(WatchADToGetFreeItem, offer);
  if (offer && PriceTxt) PriceTxt->text = std::to_string(price);
}

// Goes the same way as a tap, so it also resets the preview index and the shared buttons, and for
// stickers and carpet it plays the dissolve again.
void CustomizeScript::previewStored(int panel) {
  preview(panel, decor::storedChoice(selected(panel), std::size_t(itemCount(panel)), "CustomizeScript"));
}

void CustomizeScript::preview(int panel, int a) {
  switch (panel) {
    case Panel::Chairs: SelectChairs(a); break;
    case Panel::Stickers: SelectStickers(a); break;
    case Panel::Sofa: SelectSofa(a); break;
    case Panel::Carpet: SelectCarpet(a); break;
    case Panel::Wall: SelectWall(a); break;
    case Panel::Fan: SelectFan(a); break;
    case Panel::Lamp: SelectLamp(a); break;
    case Panel::Furniture: SelectFurniture(a); break;
    default: break;
  }
}

void CustomizeScript::hideAll(const std::vector<Items>& list) {
  for (const Items& it : list) show(it.item, false);
}

// ---- confirm, buy, trial ----

void CustomizeScript::SelectItem() {
  for (const int panel : kConfirmOrder) {
    if (!openOf(panel)) continue;
    // Ownership is not checked here, because a trial has to store an item the player does not own.
    // For ordinary use offerFor hides the select button on unowned items.
    prefs().setInt(selected(panel), previewOf(panel));
    if (panel == Panel::Chairs && tutorialscript) tutorialscript->NextTutorial(4);
    // While a trial is in force, each category confirmed gets a mark. AfterTrialRefreshAllItem
    // resets only marked categories and leaves the others as chosen.
    if (prefs().getInt(PrefKeys::ItemGetFromAd) == 1) prefs().setInt(fromAd(panel), 1);
    break;
  }
  prefs().save();
  // Must follow the write above, since closing previews whatever choice the store holds.
  BackToSelectItem();
}

void CustomizeScript::BuyItem() {
  int panel = -1;
  for (const int p : kBuyOrder)
    if (openOf(p)) {
      panel = p;
      break;
    }
  if (panel < 0) return;
  const int a = previewOf(panel);
  const int price = priceOf(panel, a);
  // Cash equal to the price is enough: with 500 in the wallet an item at 500 is sold and one at
  // 501 is refused.
  if (prefs().getInt(PrefKeys::Cash) < price) {
    OpenPopup("YOU DON'T HAVE ENOUGH CASH..!!", "SORRY.!!", false, true);
  } else if (MenuManager* wallet = gameObject().getComponent<MenuManager>(); !wallet) {
    // The wallet lives on the menu controller beside the shop; without it nothing is sold.
    engine::Log::error("CustomizeScript.BuyItem: no menu controller beside the shop holds the wallet; nothing bought");
  } else {
    {
      // The price and the item it paid for reach the disk together or not at all.
      const engine::PrefsGroup together;
      wallet->AmountDeduct(price);
      // Only ownership is recorded. The choice key stays as it was until the player confirms with
      // SelectItem, and closing without that brings the earlier item back.
      prefs().setInt(owned(panel, a), 1);
      prefs().save();
    }
    // Switches the buttons to the owned state directly, as offerFor would on the next preview, so
    // the item can be confirmed at once.
    show(SelectButton, true);
    show(BuyButton, false);
    show(WatchADToGetFreeItem, false);
    OpenPopup("YOU HAVE BOUGHT NEW ITEM..!!", "CONGRATULATIONS", true, false);
    if (SoundManager::instance) SoundManager::instance->PlayChimeSound();
  }
  // Runs after every outcome for the chairs, a refusal for lack of cash included.
  if (panel == Panel::Chairs && tutorialscript) tutorialscript->NextTutorial(3);
}

void CustomizeScript::WatchADTo_GetItem() {
  PlayTap();
  if (AdsManager::instance) AdsManager::instance->FetchAndCheckRewardedAd(rewardRequest(0));
}

RewardRequest CustomizeScript::rewardRequest(int level) {
  // The callback captures nothing and looks the shop up when the reward arrives, so it does not
  // depend on the shop that made the request still existing. An empty result means nothing was
  // granted; otherwise the text is the message for the player.
  return RewardRequest{"get_item_free", level, [](int) -> std::optional<std::string> {
                         MenuManager* menu = MenuManager::Instance.get();
                         if (!menu || !menu->customizeScript) {
                           engine::Log::error("AdsManager.GetReward: no decor shop for \"get_item_free\"; nothing granted");
                           return std::nullopt;
                         }
                         menu->customizeScript->Get_Item_AfterAd();
                         return std::string("YOU GET A ITEM FOR TRIAL..!!");
                       }};
}

void CustomizeScript::Get_Item_AfterAd() {
  // The trial's flags and the choice it marks are saved as one.
  const engine::PrefsGroup together;
  // Both flags must be set before SelectItem runs: the first makes it mark the category as a
  // trial, the second makes the closing skip its interstitial. Call_Ad clears the second again
  // within this same group.
  prefs().setInt(PrefKeys::ItemGetFromAd, 1);
  prefs().setInt(PrefKeys::StopShowingAd, 1);
  prefs().save();
  SelectItem();
}

void CustomizeScript::AfterTrialRefreshAllItem() {
  if (prefs().getInt(PrefKeys::ItemGetFromAd) != 1) return;
  // The trial ends whole: its flag, every mark and every choice taken back, saved as one.
  const engine::PrefsGroup together;
  prefs().setInt(PrefKeys::ItemGetFromAd, 0);
  prefs().save();
  for (const int panel : kTrialOrder) {
    // Categories without a mark were not confirmed during the trial, so their stored choice
    // stands.
    if (prefs().getInt(fromAd(panel)) != 1) continue;
    prefs().setInt(fromAd(panel), 0);
    int highest = 0;
    // Each owned item overwrites the choice, so the highest owned index wins. With items 0 and 2
    // owned and 5 on trial, the store gets 0, then 2, and 2 is previewed. An empty category writes
    // nothing, and its preview returns at once.
    for (int a = 0; a < itemCount(panel); ++a)
      if (isOwned(panel, a)) {
        highest = a;
        prefs().setInt(selected(panel), a);
      }
    preview(panel, highest);
  }
}

// ---- helpers ----

void CustomizeScript::OpenPopup(const std::string& message, const std::string& heading, bool onebtn,
                                bool twobtn) const {
  if (PopUpManager* popUp = PopUpManager::instance.get()) {
    popUp->OpenPopup(message, heading, onebtn, twobtn);
    return;
  }
  // A menu started without the splash has no pop-up; the outcome still reaches the log.
  engine::Log::info("CustomizeScript: no pop-up to say " + heading + " " + message);
}

void CustomizeScript::PlayTap() {
  if (SoundManager::instance) SoundManager::instance->ButtonTap();
}

// An unknown panel has 0 items, so range checks built on this count reject every index for it.
int CustomizeScript::itemCount(int panel) const {
  switch (panel) {
    case Panel::Chairs: return int(Seatsitem.size());
    case Panel::Stickers: return int(Stickeritem.size());
    case Panel::Sofa: return int(Sofaitem.size());
    case Panel::Carpet: return int(Carpetitem.size());
    case Panel::Wall: return int(Wallitem.size());
    case Panel::Fan: return int(Fanitem.size());
    case Panel::Lamp: return int(CellingLampsitem.size());
    case Panel::Furniture: return int(Furnitureitem.size());
    default: return 0;
  }
}

// Gives one way to read a price from both kinds of item record, those holding an object and those
// holding a texture. A bad panel or index costs 0.
int CustomizeScript::priceOf(int panel, int a) const {
  if (a < 0 || a >= itemCount(panel)) return 0;
  const std::size_t i = std::size_t(a);
  switch (panel) {
    case Panel::Chairs: return Seatsitem[i].itemPrice;
    case Panel::Stickers: return Stickeritem[i].itemPrice;
    case Panel::Sofa: return Sofaitem[i].itemPrice;
    case Panel::Carpet: return Carpetitem[i].itemPrice;
    case Panel::Wall: return Wallitem[i].itemPrice;
    case Panel::Fan: return Fanitem[i].itemPrice;
    case Panel::Lamp: return CellingLampsitem[i].itemPrice;
    case Panel::Furniture: return Furnitureitem[i].itemPrice;
    default: return 0;
  }
}

// Lets the code treat the eight separate fields as one array, while each keeps the name it is
// registered under below. The table must follow the Panel order, and the caller must pass a valid
// panel.
int& CustomizeScript::previewOf(int panel) {
  int* const nums[Panel::PanelCount] = {&SelectChairNum, &SelectStickersNum, &SelectsofaNum, &SelectcarpetNum,
                                        &SelectwallNum,  &SelectfanNum,      &SelectlampNum, &SelectFurnitureNum};
  return *nums[panel];
}

// Same order and same precondition as previewOf; a swapped entry would make confirming or buying
// act on the wrong category.
bool& CustomizeScript::openOf(int panel) {
  bool* const flags[Panel::PanelCount] = {&IsSelectChair, &IsSelectStickers, &IsSelectSofa, &IsSelectCarpet,
                                          &IsSelectWall,  &IsSelectFan,      &IsSelectLamp, &IsSelectFurniture};
  return *flags[panel];
}

CustomizeScript::ImageList& CustomizeScript::buttonsOf(int panel) {
  ImageList* const lists[Panel::PanelCount] = {&ChairImg, &StickerImg, &sofaImg,        &CarpetImg,
                                               &WallImg,  &FanImg,     &CellingLampImg, &FurnitureImg};
  return *lists[panel];
}

namespace {

// Registration happens during static initialisation, as the initial value of this constant. The
// two item records come before the type whose lists hold them, and the chain stops at the first
// step that reports false.
const bool registered =
    engine::reflect::record<CustomizeScript::Items>("CustomizeScript.Items")
        .field("item", &CustomizeScript::Items::item)
        .field("itemPrice", &CustomizeScript::Items::itemPrice)
        .done() &&
    engine::reflect::record<CustomizeScript::TextureItems>("CustomizeScript.TextureItems")
        .field("item", &CustomizeScript::TextureItems::item)
        .field("itemPrice", &CustomizeScript::TextureItems::itemPrice)
        .done() &&
    engine::reflect::type<CustomizeScript>("CustomizeScript")
        .instance([]() -> CustomizeScript* {
          // The shop is reached through the menu controller, so the lookup gives null while no
          // menu exists or when it has no shop attached.
          return MenuManager::Instance ? MenuManager::Instance->customizeScript.get() : nullptr;
        })
        .field("Seatsitem", &CustomizeScript::Seatsitem)
        .field("Stickeritem", &CustomizeScript::Stickeritem)
        .field("Sofaitem", &CustomizeScript::Sofaitem)
        .field("Carpetitem", &CustomizeScript::Carpetitem)
        .field("Wallitem", &CustomizeScript::Wallitem)
        .field("Fanitem", &CustomizeScript::Fanitem)
        .field("CellingLampsitem", &CustomizeScript::CellingLampsitem)
        .field("Furnitureitem", &CustomizeScript::Furnitureitem)
        .field("ChairImg", &CustomizeScript::ChairImg)
        .field("StickerImg", &CustomizeScript::StickerImg)
        .field("sofaImg", &CustomizeScript::sofaImg)
        .field("CarpetImg", &CustomizeScript::CarpetImg)
        .field("WallImg", &CustomizeScript::WallImg)
        .field("FanImg", &CustomizeScript::FanImg)
        .field("CellingLampImg", &CustomizeScript::CellingLampImg)
        .field("FurnitureImg", &CustomizeScript::FurnitureImg)
        .field("SelectChairNum", &CustomizeScript::SelectChairNum)
        .field("SelectStickersNum", &CustomizeScript::SelectStickersNum)
        .field("SelectsofaNum", &CustomizeScript::SelectsofaNum)
        .field("SelectcarpetNum", &CustomizeScript::SelectcarpetNum)
        .field("SelectwallNum", &CustomizeScript::SelectwallNum)
        .field("SelectfanNum", &CustomizeScript::SelectfanNum)
        .field("SelectlampNum", &CustomizeScript::SelectlampNum)
        .field("SelectFurnitureNum", &CustomizeScript::SelectFurnitureNum)
        .field("IsSelectChair", &CustomizeScript::IsSelectChair)
        .field("IsSelectStickers", &CustomizeScript::IsSelectStickers)
        .field("IsSelectSofa", &CustomizeScript::IsSelectSofa)
        .field("IsSelectCarpet", &CustomizeScript::IsSelectCarpet)
        .field("IsSelectWall", &CustomizeScript::IsSelectWall)
        .field("IsSelectFan", &CustomizeScript::IsSelectFan)
        .field("IsSelectLamp", &CustomizeScript::IsSelectLamp)
        .field("IsSelectFurniture", &CustomizeScript::IsSelectFurniture)
        .field("MainButtonsItems", &CustomizeScript::MainButtonsItems)
        .field("ItemsButtons", &CustomizeScript::ItemsButtons)
        .field("ItemPanels", &CustomizeScript::ItemPanels)
        .field("Camera", &CustomizeScript::Camera)
        .field("SelectButton", &CustomizeScript::SelectButton)
        .field("BuyButton", &CustomizeScript::BuyButton)
        .field("WatchADToGetFreeItem", &CustomizeScript::WatchADToGetFreeItem)
        .field("PriceTxt", &CustomizeScript::PriceTxt)
        .field("tutorialscript", &CustomizeScript::tutorialscript)
        .field("CustomizeCarpetMesh", &CustomizeScript::CustomizeCarpetMesh)
        .field("CustomizeCarpetMesh1", &CustomizeScript::CustomizeCarpetMesh1)
        .field("CustomizeStickerMesh", &CustomizeScript::CustomizeStickerMesh)
        .field("CustomizeWallMesh", &CustomizeScript::CustomizeWallMesh)
        .field("IsStickerItemSelect", &CustomizeScript::IsStickerItemSelect)
        .field("IsStickerItemDeSelect", &CustomizeScript::IsStickerItemDeSelect)
        .field("IsCarpetItemSelect", &CustomizeScript::IsCarpetItemSelect)
        .field("IsCarpetItemDeSelect", &CustomizeScript::IsCarpetItemDeSelect)
        .field("IsCarpetItemSelect1", &CustomizeScript::IsCarpetItemSelect1)
        .field("IsCarpetItemDeSelect1", &CustomizeScript::IsCarpetItemDeSelect1)
        .op("selectItem", &CustomizeScript::selectItem)
        .op("SelectChairs", &CustomizeScript::SelectChairs)
        .op("SelectStickers", &CustomizeScript::SelectStickers)
        .op("SelectSofa", &CustomizeScript::SelectSofa)
        .op("SelectCarpet", &CustomizeScript::SelectCarpet)
        .op("SelectWall", &CustomizeScript::SelectWall)
        .op("SelectFan", &CustomizeScript::SelectFan)
        .op("SelectLamp", &CustomizeScript::SelectLamp)
        .op("SelectFurniture", &CustomizeScript::SelectFurniture)
        .op("SelectItem", &CustomizeScript::SelectItem)
        .op("BuyItem", &CustomizeScript::BuyItem)
        .op("WatchADTo_GetItem", &CustomizeScript::WatchADTo_GetItem)
        .op("Get_Item_AfterAd", &CustomizeScript::Get_Item_AfterAd)
        .op("BackToSelectItem", &CustomizeScript::BackToSelectItem)
        .op("Call_Ad", &CustomizeScript::Call_Ad)
        .op("AfterTrialRefreshAllItem", &CustomizeScript::AfterTrialRefreshAllItem)
        .done();

}  // namespace
