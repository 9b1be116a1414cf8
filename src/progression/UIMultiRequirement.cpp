/*
 * Shows the lines of an order in rows that are kept for reuse. UpdateList passes its rows to
 * RequirementRows::Update, which first adds the rows it lacks, then walks them all, filling or
 * hiding each. Filling goes through the virtual SetUp, so the template decides whether a row has a
 * bar.
 */
#include "progression/UIMultiRequirement.h"

#include <string>

#include "characters/ProductData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/SpriteAtlas.h"

void RequirementItem::SetUp(const ProductRequirement& requirement) {
    if (Engine::UI::Image* icon = iconImage.Get(); icon && requirement.Product)
        icon->SetSprite(Engine::UI::SpriteAtlas::Default().Find(requirement.Product->Avatar));
    if (Engine::UI::Text* text = quantityText.Get())
        text->SetText(std::to_string(requirement.CurrentQuantity) + "/" +
                      std::to_string(requirement.TotalQuantity));
}

void CarRequirementItem::SetUp(const ProductRequirement& requirement) {
    RequirementItem::SetUp(requirement);
    // 3 of 4 fills 0.75; a total of 0 gives an empty bar instead of a division by zero.
    if (Engine::UI::Image* bar = progressImage.Get())
        bar->fillAmount = requirement.TotalQuantity > 0 ? static_cast<float>(requirement.CurrentQuantity) /
                                                              static_cast<float>(requirement.TotalQuantity)
                                                        : 0.0f;
}

namespace RequirementRows {
void Update(std::vector<Engine::Ref<RequirementItem>>& rows, const Engine::Template* tmpl,
            Engine::Transform* root, const ProductRequirementList& order) {
    while (tmpl && root && rows.size() < order.size()) {
        Engine::GameObject* row = Engine::Instantiate(*tmpl, root);
        rows.emplace_back(row->GetComponent<RequirementItem>());
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        RequirementItem* row = rows[i].Get();
        if (!row) continue;
        // An empty line hides its row too, so row i still belongs to line i.
        const bool used = i < order.size() && order[i];
        row->gameObject()->SetActive(used);
        if (used) row->SetUp(*order[i]);
    }
}
}  // namespace RequirementRows

void UIMultiRequirement::UpdateList(const ProductRequirementList& order) {
    RequirementRows::Update(spawnedItems, requirementItemTemplate, rootRequirements.Get(), order);
}

int UIMultiRequirement::ActiveRows() const {
    int n = 0;
    // Reads each row's own flag, so the count holds while the list itself is hidden.
    for (const auto& r : spawnedItems)
        if (r && r->gameObject()->activeSelf()) ++n;
    return n;
}
