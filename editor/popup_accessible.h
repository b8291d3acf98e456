#pragma once
// What a screen reader learns of the completion popup: a list named by the widget, one list item
// per row named by its word, with the selected and the focused row marked, as a list view gives.

namespace velaris {

class CompletionPopup;

// Once per program: the popup's interface is made by a factory of its own.
void InstallPopupAccessibility();
// A row's word changed; rows [from, to) came.
void NotifyRowNamed(CompletionPopup* popup, int row);
void NotifyRowsAdded(CompletionPopup* popup, int from, int to);

}  // namespace velaris
