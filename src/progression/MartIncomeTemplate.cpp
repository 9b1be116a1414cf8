/*
 * Builds the mart income screen and its map row in code, out of rectangles, images, texts and
 * buttons, and stores the parts that the scripts drive in the fields of MartIncomItemUI and
 * MartIncomeGUI. Register ties two template names to the builders BuildRow and BuildScreen. The
 * screen keeps only a pointer to the row template; MartIncomeGUI::SetUp later makes one row per
 * map from it under the list built here. Captions such as the progress, the reward and the clock
 * are placeholders until the scripts write over them.
 */
#include "progression/MartIncomeTemplate.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "progression/MartIncomeGUI.h"
#include "progression/Timer.h"
#include "ui/framework/GUIAnim.h"
#include "ui/framework/GameSprites.h"
#include "ui/framework/GuiName.h"
#include "ui/framework/UIBuild.h"

using Engine::Color;
using Engine::Vector2;
namespace UI = Engine::UI;

namespace {

// Shared by Register and by the lookup in BuildScreen, so the two cannot drift apart.
constexpr const char* kRowTemplate = "GUI/MartIncomItemUI";
constexpr Color Navy = Color::Hex(0x1D2B53);
constexpr Color Purple = Color::Hex(0x8E5CF6);
constexpr Color Green = Color::Hex(0x3FB950);

UI::Button* PillButton(std::string_view name, Engine::Transform* parent, Vector2 anchor, Vector2 pos,
                       Vector2 size, Color colour, std::string_view caption, float fontSize) {
    UI::RectTransform* r = UIBuild::Rect(name, parent, anchor, pos, size);
    // A corner radius of half the height makes the ends full half circles: a button 58 high gets a
    // radius of 29.
    UIBuild::AddImage(r, colour, UI::ImageShape::RoundedRectangle, size.y / 2);
    UI::Text* label =
        UIBuild::AddText(UIBuild::Stretch("Label", r->transform()), caption, fontSize, Color::white(), 3);
    // Best fit shrinks a long caption down to size 18 and never goes above the requested size.
    label->SetBestFit(true, 18, fontSize);
    return r->gameObject()->AddComponent<UI::Button>();
}

// A row: the map's name and progress on top with the current-map badge or the Go button beside it,
// the progress bar, then the income with the two collect buttons or the time until the next one.
// A locked map shows only its name under a padlock.
void BuildRow(Engine::GameObject& root) {
    UI::RectTransform* row = UI::RectTransform::Ensure(&root);
    // The row hangs from the top centre of its parent with a fixed size of 600 by 210. The offsets
    // below are chosen for that size, so a change here means going through them again.
    row->SetAnchors({0.5f, 1}, {0.5f, 1});
    row->SetPivot({0.5f, 1});
    row->SetSizeDelta({600, 210});
    auto* item = root.AddComponent<MartIncomItemUI>();
    // Decorative images in this builder give up raycasts, so they do not catch presses meant for
    // something else.
    UIBuild::AddImage(row, Color::Hex(0xF1ECFE), UI::ImageShape::RoundedRectangle, 30)->raycastTarget = false;

    UI::RectTransform* title = UIBuild::Rect("ProgressText", row->transform(), {0, 1}, {24, -16}, {350, 48});
    UI::Text* titleText = UIBuild::AddText(title, "Mart 1 - 0% complete", 32, Navy, 0);
    titleText->SetBestFit(true, 20, 32);
    titleText->alignment = UI::TextAnchor::MiddleLeft;
    item->progressText = titleText;

    // Shares the top right corner with the Go button; ResetInfor shows one or the other. It sits
    // under the row itself, outside the Unlocked group, so its visibility depends only on which
    // map is being played.
    UI::RectTransform* here = UIBuild::Rect("Here", row->transform(), {1, 1}, {-18, -14}, {184, 52});
    UIBuild::AddImage(here, Color::Hex(0xFFD23F), UI::ImageShape::RoundedRectangle, 26)->raycastTarget =
        false;
    UIBuild::AddText(UIBuild::Stretch("Label", here->transform()), "YOU'RE HERE", 24, Navy, 0)
        ->SetBestFit(true, 14, 24);
    item->hereGroup = here->gameObject();

    // Everything parented to this group disappears together when the map is locked. The title
    // stays outside it, because a locked row still shows its name.
    UI::RectTransform* unlocked = UIBuild::Stretch("Unlocked", row->transform());
    item->UnlockedGroup = unlocked->gameObject();
    item->goButton = PillButton("GoButton", unlocked->transform(), {1, 1}, {-18, -12}, {184, 58},
                                Color::Hex(0x2F9BFF), "GO", 34);

    UI::RectTransform* bar =
        UIBuild::Rect("ProgressBar", unlocked->transform(), {0.5f, 1}, {0, -76}, {552, 26});
    UIBuild::AddImage(bar, Color::Hex(0xD5CCF2), UI::ImageShape::RoundedRectangle, 13)->raycastTarget = false;
    // The fill is set 4 inside the bar, and its radius of 9 is the bar's 13 less those 4, which
    // keeps the two curves parallel.
    UI::Image* fill = UIBuild::AddImage(UIBuild::Stretch("Fill", bar->transform(), 4), Green,
                                        UI::ImageShape::RoundedRectangle, 9);
    // A filled image is cut off by fillAmount instead of being resized. With a horizontal fill
    // from the left, 0.3 shows the left 30% of the bar, so ResetInfor only has to write the map's
    // fraction.
    fill->type = UI::ImageType::Filled;
    fill->fillMethod = UI::FillMethod::Horizontal;
    fill->fillOrigin = UI::OriginHorizontal::Left;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    item->progressImage = fill;

    // The income: a coin and the amount, bottom left.
    UI::RectTransform* coin = UIBuild::Rect("Coin", unlocked->transform(), {0, 0}, {18, 16}, {76, 76});
    UIBuild::AddSprite(coin, SpriteNames::Coin)->raycastTarget = false;
    UI::RectTransform* amount =
        UIBuild::Rect("RewardText", unlocked->transform(), {0, 0}, {100, 20}, {150, 68});
    UI::Text* amountText = UIBuild::AddText(amount, "0", 46, Navy, 0);
    amountText->SetBestFit(true, 24, 46);
    amountText->alignment = UI::TextAnchor::MiddleLeft;
    item->rewardText = amountText;

    // Holds both collect buttons, so hiding this one object takes them away together. Their widths
    // of 160 and 168 leave a gap of 12 in the 340.
    UI::RectTransform* collect =
        UIBuild::Rect("Collect", unlocked->transform(), {1, 0}, {-18, 14}, {340, 80});
    item->collectGroup = collect->gameObject();
    item->collectButton =
        PillButton("CollectButton", collect->transform(), {0, 0.5f}, {0, 0}, {160, 80}, Green, "Collect", 32);
    UI::Button* extra = PillButton("CollectExtraButton", collect->transform(), {1, 0.5f}, {0, 0}, {168, 80},
                                   Purple, "x1.5", 34);
    // Moves the caption right to make room for the badge, which ends at 12 + 58 = 70, while the
    // caption starts at 74. The lookup comes before the badge gets its own text, so the caption is
    // the only text it can find.
    if (UI::Text* label = extra->gameObject()->GetComponentInChildren<UI::Text>(true)) {
        auto* r = label->gameObject()->GetComponent<UI::RectTransform>();
        r->Stretch(74, 8, 0, 0);
    }
    UI::RectTransform* adBadge = UIBuild::Rect("Badge", extra->transform(), {0, 0.5f}, {12, 0}, {58, 40});
    UIBuild::AddImage(adBadge, Color::Hex(0xFFD23F), UI::ImageShape::RoundedRectangle, 10)->raycastTarget =
        false;
    UIBuild::AddText(UIBuild::Stretch("Text", adBadge->transform()), "AD", 24, Navy, 0);
    item->collectExtraButton = extra;

    // Same anchor, offset and size as the collect group, because the two take turns in one place:
    // MartIncomItemUI::CountDown shows this one and hides the other, and swaps them back at the
    // end.
    UI::RectTransform* wait = UIBuild::Rect("CountDown", unlocked->transform(), {1, 0}, {-18, 14}, {340, 80});
    UIBuild::AddImage(wait, Color::Hex(0xDCD3F7), UI::ImageShape::RoundedRectangle, 40)->raycastTarget =
        false;
    UI::RectTransform* waitLabel = UIBuild::Rect("Label", wait->transform(), {0, 0.5f}, {22, 0}, {130, 50});
    UI::Text* waitText = UIBuild::AddText(waitLabel, "Next in", 28, Color::Hex(0x6C5A9E), 0);
    waitText->alignment = UI::TextAnchor::MiddleLeft;
    UI::RectTransform* clock = UIBuild::Rect("Timer", wait->transform(), {1, 0.5f}, {-20, 0}, {180, 60});
    UI::Text* clockText = UIBuild::AddText(clock, "02:00:00", 36, Navy, 0);
    clockText->alignment = UI::TextAnchor::MiddleRight;
    auto* timer = clock->gameObject()->AddComponent<Timer>();
    // The hour type goes with the placeholder's hours, minutes and seconds; the label below is the
    // text the timer writes to.
    timer->type = TimerType::hour;
    timer->countDownText = clockText;
    item->collectTimer = timer;
    item->countDownGroup = wait->gameObject();
    // A new row starts with the collect buttons up. SetUp brings the countdown in only when the
    // store reports time left.
    wait->gameObject()->SetActive(false);

    // The panel reaches 14 + 124 = 138 up from the bottom of the 210 high row, and the title ends
    // 16 + 48 = 64 below the top, so 8 remain between them and the name stays readable.
    UI::RectTransform* locked = UIBuild::Rect("Locked", row->transform(), {0.5f, 0}, {0, 14}, {568, 124});
    UIBuild::AddImage(locked, Color::Hex(0x3A3F5C, 0.85f), UI::ImageShape::RoundedRectangle, 26);
    UI::RectTransform* lock = UIBuild::Rect("Lock", locked->transform(), {0, 0.5f}, {24, 0}, {90, 90});
    UIBuild::AddSprite(lock, SpriteNames::Lock)->raycastTarget = false;
    UI::RectTransform* hint = UIBuild::Rect("Hint", locked->transform(), {0, 0.5f}, {130, 0}, {410, 100});
    UI::Text* hintText = UIBuild::AddText(hint, "Locked\nTake the map car to open it", 28, Color::white(), 2);
    hintText->SetBestFit(true, 18, 28);
    hintText->alignment = UI::TextAnchor::MiddleLeft;
    item->LockedGroup = locked->gameObject();
    // Hidden until ResetInfor has looked the map up and chosen between this group and the unlocked
    // one.
    locked->gameObject()->SetActive(false);
}

void BuildScreen(Engine::GameObject& root) {
    auto* canvas = root.AddComponent<UI::Canvas>();
    canvas->sortingOrder = 40;
    auto* scaler = root.AddComponent<UI::CanvasScaler>();
    scaler->referenceResolution = {720, 1280};
    // Halfway between matching width and matching height, so screens wider or taller than 720 by
    // 1280 share the scaling between both sides.
    scaler->matchWidthOrHeight = 0.5f;
    auto* gui = root.AddComponent<MartIncomeGUI>();
    // Looked up when a screen is built, not when it is registered, so the row template has to be
    // registered by then.
    gui->itemTemplate = Engine::Templates::Find(kRowTemplate);

    // A child of the root and not of the card, so the opening animation, which targets the card,
    // leaves the dimming still.
    UI::RectTransform* dim = UIBuild::Stretch("Backdrop", root.transform());
    UIBuild::AddImage(dim, Color(0.05f, 0.08f, 0.16f, 0.6f));

    UI::RectTransform* card = UIBuild::Rect("Card", root.transform(), {0.5f, 0.5f}, {}, {660, 1040});
    // Added before the body so that it is drawn behind it. It is 10 larger each way and 10 lower,
    // which lets the soft edge show mostly below the card.
    UI::RectTransform* shadow =
        UIBuild::Rect("Shadow", card->transform(), {0.5f, 0.5f}, {0, -10}, {670, 1050});
    UIBuild::AddImage(shadow, Color(0, 0, 0, 0.35f), UI::ImageShape::RoundedRectangle, 56)->softness = 18;
    UIBuild::AddImage(UIBuild::Stretch("Body", card->transform()), Color::white(),
                      UI::ImageShape::RoundedRectangle, 52);
    UI::RectTransform* header = UIBuild::Rect("Header", card->transform(), {0.5f, 1}, {}, {660, 140});
    UIBuild::AddImage(header, Purple, UI::ImageShape::RoundedRectangle, 52)->raycastTarget = false;
    // A square strip over the bottom of the header. At 56 high it covers the 52 radius of the
    // lower corners, so only the top of the header looks rounded.
    UI::RectTransform* foot = UIBuild::Rect("Foot", header->transform(), {0.5f, 0}, {}, {660, 56});
    UIBuild::AddImage(foot, Purple)->raycastTarget = false;
    UI::RectTransform* icon = UIBuild::Rect("Coin", header->transform(), {0.5f, 0.5f}, {-215, 0}, {84, 84});
    UIBuild::AddSprite(icon, SpriteNames::Coin)->raycastTarget = false;
    UI::RectTransform* title = UIBuild::Rect("Title", header->transform(), {0.5f, 0.5f}, {10, 0}, {360, 90});
    UI::Text* titleText = UIBuild::AddText(title, "Mart Income", 58, Color::white(), 4);
    titleText->SetBestFit(true, 30, 58);

    UI::RectTransform* close =
        UIBuild::Rect("ExitButton", header->transform(), {1, 0.5f}, {-22, 0}, {84, 84});
    UIBuild::AddImage(close, Color::Hex(0xFF7A45), UI::ImageShape::Circle);
    UIBuild::AddText(UIBuild::Stretch("X", close->transform()), "X", 46, Color::white(), 3);
    // The list takes this cross and the button at the bottom; MartIncomeGUI::SetUp wires each
    // entry to the same handler.
    gui->closeButtons.emplace_back(close->gameObject()->AddComponent<UI::Button>());

    UI::RectTransform* note = UIBuild::Rect("Note", card->transform(), {0.5f, 1}, {0, -156}, {600, 50});
    UI::Text* noteText = UIBuild::AddText(note, "Every mart pays 2 coins per zone bought, every 2 hours", 26,
                                          Color::Hex(0x6C7A96), 0);
    noteText->SetBestFit(true, 16, 26);

    // Three rows take 3 * 210 + 2 * 16 = 662 of the 690 in height.
    UI::RectTransform* list = UIBuild::Rect("Rows", card->transform(), {0.5f, 1}, {0, -220}, {600, 690});
    auto* layout = list->gameObject()->AddComponent<UI::VerticalLayoutGroup>();
    layout->spacing = 16;
    // The layout only places the rows; they keep the width and height set in BuildRow.
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childAlignment = Engine::Render::TextAnchor::UpperCenter;
    gui->itemParent = list->transform();

    UI::Button* bottom = nullptr;
    {
        UI::RectTransform* r = UIBuild::Rect("CloseButton", card->transform(), {0.5f, 0}, {0, 36}, {300, 96});
        UIBuild::AddImage(r, Color::Hex(0xFF7A45), UI::ImageShape::RoundedRectangle, 48);
        UIBuild::AddText(UIBuild::Stretch("Label", r->transform()), "Close", 42, Color::white(), 3);
        bottom = r->gameObject()->AddComponent<UI::Button>();
    }
    gui->closeButtons.emplace_back(bottom);

    auto* anim = root.AddComponent<GUIScaleAnim>();
    // The card is scaled as a whole, with its header, rows and buttons inside it.
    anim->target = card->transform();
    gui->anim = anim;
}

}  // namespace

namespace MartIncomeTemplate {

void Register() {
    Engine::Templates::Register({kRowTemplate, BuildRow, true});
    // Screens are authored hidden: the controller opens them.
    Engine::Templates::Register({"GUI/" + std::string(GuiName::MartIncome), BuildScreen, false});
}

}  // namespace MartIncomeTemplate
