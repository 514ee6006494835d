#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/RewardRequest.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
class Image;
class MeshRenderer;
class Text;
class Texture;
struct Sprite;
}  // namespace engine
namespace rig {
class VirtualCamera;
}
class TutorialObjects;

// The decor shop in the main menu: eight category panels over a preview of the salon decor,
// each with its camera; items are previewed, confirmed when owned, bought with cash, or tried
// once through a rewarded ad. Choices live in the store, so the salon shows them; a trial item
// is taken back at the next menu start. Every fourth panel closing asks for an interstitial.
class CustomizeScript : public engine::Behaviour {
public:
  // An item of an object category: the decor object that shows it and its price.
  struct Items {
    engine::Ref<engine::GameObject> item;  // shown on the decor
    int itemPrice = 0;                     // cash
  };
  // An item of a texture category: the texture that shows it and its price.
  struct TextureItems {
    std::shared_ptr<engine::Texture> item;  // put on the category's surface
    int itemPrice = 0;                      // cash
  };
  using ObjectRef = engine::Ref<engine::GameObject>;
  using ImageList = std::vector<engine::Ref<engine::Image>>;

  // ---- item lists, by panel: 0 chairs, 1 stickers, 2 sofa, 3 carpet, 4 wall, 5 fan, 6 lamp, 7 furniture ----
  std::vector<Items> Seatsitem;               // chairs
  std::vector<TextureItems> Stickeritem;      // stickers
  std::vector<Items> Sofaitem;                // sofas
  std::vector<TextureItems> Carpetitem;       // carpets
  std::vector<TextureItems> Wallitem;         // wallpapers
  std::vector<Items> Fanitem;                 // ceiling fans
  std::vector<Items> CellingLampsitem;        // ceiling lamps
  std::vector<Items> Furnitureitem;           // furniture

  // ---- item buttons' images, by category ----
  ImageList ChairImg;        // chairs
  ImageList StickerImg;      // stickers
  ImageList sofaImg;         // sofas
  ImageList CarpetImg;       // carpets
  ImageList WallImg;         // wallpapers
  ImageList FanImg;          // fans
  ImageList CellingLampImg;  // lamps
  ImageList FurnitureImg;    // furniture

  // ---- preview numbers and open flags ----
  int SelectChairNum = 0;      // previewed chair
  int SelectStickersNum = 0;   // previewed sticker
  int SelectsofaNum = 0;       // previewed sofa
  int SelectcarpetNum = 0;     // previewed carpet
  int SelectwallNum = 0;       // previewed wallpaper
  int SelectfanNum = 0;        // previewed fan
  int SelectlampNum = 0;       // previewed lamp
  int SelectFurnitureNum = 0;  // previewed furniture
  bool IsSelectChair = false;      // the chairs panel is open
  bool IsSelectStickers = false;   // the stickers panel is open
  bool IsSelectSofa = false;       // the sofa panel is open
  bool IsSelectCarpet = false;     // the carpet panel is open
  bool IsSelectWall = false;       // the wall panel is open
  bool IsSelectFan = false;        // the fan panel is open
  bool IsSelectLamp = false;       // the lamp panel is open
  bool IsSelectFurniture = false;  // the furniture panel is open

  // ---- screens and controls ----
  ObjectRef MainButtonsItems;                            // the row of category buttons
  ObjectRef ItemsButtons;                                // the open panel's shared buttons
  std::vector<ObjectRef> ItemPanels;                     // item lists, by panel
  std::vector<engine::Ref<rig::VirtualCamera>> Camera;   // the view of each category, by panel
  ObjectRef SelectButton;                                // confirm an owned item
  ObjectRef BuyButton;                                   // buy with cash
  ObjectRef WatchADToGetFreeItem;                        // try through a rewarded ad
  engine::Ref<engine::Text> PriceTxt;                    // the previewed item's price
  std::shared_ptr<engine::Sprite> UnSelectButtonSprite;  // an item button not previewed
  std::shared_ptr<engine::Sprite> SelectButtonSprites;   // the previewed item's button
  engine::Ref<TutorialObjects> tutorialscript;           // the shop tutorial

  // ---- surfaces of the preview decor, handed over by the menu ----
  engine::Ref<engine::MeshRenderer> CustomizeCarpetMesh;   // big carpet
  engine::Ref<engine::MeshRenderer> CustomizeCarpetMesh1;  // second carpet
  engine::Ref<engine::MeshRenderer> CustomizeStickerMesh;  // sticker
  engine::Ref<engine::MeshRenderer> CustomizeWallMesh;     // wallpapered wall

  // ---- dissolve phases ----
  bool IsStickerItemSelect = false;    // sticker dissolve rising
  bool IsStickerItemDeSelect = false;  // sticker dissolve falling
  bool IsCarpetItemSelect = false;     // carpet dissolve rising
  bool IsCarpetItemDeSelect = false;   // carpet dissolve falling
  bool IsCarpetItemSelect1 = false;    // second carpet dissolve rising
  bool IsCarpetItemDeSelect1 = false;  // second carpet dissolve falling

  // ---- engine hooks ----
  // Item 0 of every category owned; the stored choices on the buttons and the decor.
  void start() override;
  // Drives the three surfaces' dissolves.
  void update() override;

  // Opens the panel of one category and frames it.
  void selectItem(int panel);
  // Preview an item of a category on the decor and offer what fits (Select, or Buy and watch-ad).
  void SelectChairs(int a);
  void SelectStickers(int a);
  void SelectSofa(int a);
  void SelectCarpet(int a);
  void SelectWall(int a);
  void SelectFan(int a);
  void SelectLamp(int a);
  void SelectFurniture(int a);
  // Confirms the previewed item as the category's choice (marked when a trial is in force).
  void SelectItem();
  // Buys the previewed item with cash, when the wallet holds its price.
  void BuyItem();
  // Asks for a rewarded ad that lends the previewed item for a trial.
  void WatchADTo_GetItem();
  // The rewarded request of "get_item_free": what it pays finds the menu's decor shop live.
  static RewardRequest rewardRequest(int level);
  // The trial reward: a trial begins and the previewed item is confirmed as a trial item.
  void Get_Item_AfterAd();
  // Closes the open panel; an unconfirmed preview gives way to the stored choice.
  void BackToSelectItem();
  // Counts panel closings and asks for an interstitial every fourth one.
  void Call_Ad();
  // Ends a trial: each marked category falls back to its highest owned item.
  void AfterTrialRefreshAllItem();
  // The sticker's new texture, half a second after the choice.
  engine::Routine StickerDelay(int a);
  // Both carpets' new texture, half a second after the choice.
  engine::Routine CarpetDelay(int a);

  // Panels of the shop, in the order of `ItemPanels` and `Camera`.
  enum Panel { Chairs, Stickers, Sofa, Carpet, Wall, Fan, Lamp, Furniture, PanelCount };

private:
  // Preview of an object category: one object shown, the button marked, the offer set.
  void previewObject(int panel, std::vector<Items>& list, int a);
  // The button sprites and the offer for a texture category's preview.
  void markTexturePreview(int panel, int a);
  // Marks button `a` of a category as the previewed one.
  void markButtons(ImageList& buttons, int a) const;
  // Shows Select for an owned item (or item 0), else Buy, watch-ad and the price.
  void offerFor(int panel, int a, int price);
  // Previews the stored choice of a category.
  void previewStored(int panel);
  // Runs the preview operation of a panel.
  void preview(int panel, int a);
  // Hides every object of an object category.
  static void hideAll(const std::vector<Items>& list);
  // The pop-up for a purchase's outcome.
  void OpenPopup(const std::string& message, const std::string& heading, bool onebtn, bool twobtn) const;
  // Plays the button tap when a sound controller lives.
  static void PlayTap();

  // Table access by panel.
  int itemCount(int panel) const;
  int priceOf(int panel, int a) const;
  int& previewOf(int panel);
  bool& openOf(int panel);
  ImageList& buttonsOf(int panel);
};
