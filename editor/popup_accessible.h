#pragma once
// What a screen reader learns of the completion popup: a list named by the widget, one list item
// per row named by its word, with the selected and the focused row marked, as a list view gives.

class QWidget;

namespace velaris {

class CompletionPopup;

// Installs, once per program, the factory of the popup's interface; gives `parent` back, so the
// popup can do it before anything about it is told.
QWidget* WithPopupAccessibility(QWidget* parent);
// A row's word changed; rows [from, to) came.
void NotifyRowNamed(CompletionPopup* popup, int row);
void NotifyRowsAdded(CompletionPopup* popup, int from, int to);

}  // namespace velaris
