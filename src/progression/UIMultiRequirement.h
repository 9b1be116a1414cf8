#pragma once
// The two views of a car customer's order: the list that floats over the parked car (one row per
// line with a fill bar) and the rows of the phone order screen. Rows are made from a template
// under the list's root as the order needs them and never destroyed: a shorter order hides the
// rows it does not use.
#include <vector>

#include "characters/ProductRequirement.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/world/TransformFollowerUI.h"

// One row: the product's icon and "delivered/wanted".
class RequirementItem : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Text> quantityText;
    Engine::Ref<Engine::UI::Image> iconImage;

    virtual void SetUp(const ProductRequirement& requirement);
};

// A row of the car's list: also a bar filled to delivered / wanted.
class CarRequirementItem : public RequirementItem {
public:
    Engine::Ref<Engine::UI::Image> progressImage;

    void SetUp(const ProductRequirement& requirement) override;
};

namespace RequirementRows {
// Grows `rows` to at least the order's length with rows from `tmpl` under `root`, then shows row
// i with line i and hides the rest.
void Update(std::vector<Engine::Ref<RequirementItem>>& rows, const Engine::Template* tmpl,
            Engine::Transform* root, const ProductRequirementList& order);
}  // namespace RequirementRows

class UIMultiRequirement : public TransformFollowerUI {
public:
    Engine::Ref<Engine::Transform> rootRequirements;
    const Engine::Template* requirementItemTemplate = nullptr;  // a RequirementItem template

    void UpdateList(const ProductRequirementList& order);
    int ActiveRows() const;
    const std::vector<Engine::Ref<RequirementItem>>& Rows() const { return spawnedItems; }

private:
    std::vector<Engine::Ref<RequirementItem>> spawnedItems;
};
