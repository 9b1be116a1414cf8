#pragma once
// The mart income screen's templates: "GUI/MartIncomeGUI" and its row "GUI/MartIncomItemUI".
namespace MartIncomeTemplate {

// Idempotent: registering again replaces the same templates.
void Register();

}  // namespace MartIncomeTemplate
