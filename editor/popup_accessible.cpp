/*
 * Gives screen readers a list view of CompletionPopup through a factory that QAccessible consults
 * by class name. PopupAccessible reports one child per popup row and makes RowAccessible items
 * only when asked. It registers each with QAccessible and keeps its id by row, so later asks get
 * the same interface back, and its destructor deletes them all. A row reads its word, rectangle
 * and state from the popup at the moment it is asked, so it never holds a word of its own.
 * NotifyRowNamed and NotifyRowsAdded send the events that tell a reader a row was renamed or rows
 * appeared.
 */
#include "editor/popup_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include "editor/completion_popup.h"

namespace velaris {

namespace {

// A row is a place in the list, not a word: it reads the word the row holds when asked.
class RowAccessible : public QAccessibleInterface {
  public:
    RowAccessible(CompletionPopup* popup, int row) : popup_(popup), row_(row) {}

    // A row at or past the popup's count, after the list shrank, or one whose popup is gone (the
    // QPointer is then null) reports itself invalid instead of reading a word that is not there.
    bool isValid() const override { return popup_ && row_ < popup_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return popup_ && popup_->window() ? popup_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(popup_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && popup_ ? popup_->Word(row_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!popup_) return {};
        // A row partly scrolled out reports only its part inside RowArea, mapped to screen
        // coordinates as accessibility rectangles are.
        const QRect row = popup_->RowRect(row_).intersected(popup_->RowArea());
        return QRect(popup_->mapToGlobal(row.topLeft()), row.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        if (!popup_) return state;
        // The current row is active even with no selection; it is selected only while the popup
        // has one.
        state.selected = popup_->HasSelection() && popup_->currentRow() == row_;
        state.active = popup_->currentRow() == row_;
        state.focused = state.active && popup_->hasFocus();
        // A row scrolled out of RowArea, or any row of a hidden popup, is both invisible and
        // offscreen.
        const bool inView = popup_->RowRect(row_).intersects(popup_->RowArea());
        state.invisible = !popup_->isVisible() || !inView;
        state.offscreen = state.invisible;
        return state;
    }

  private:
    QPointer<CompletionPopup> popup_;
    int row_;
};

class PopupAccessible : public QAccessibleWidget {
  public:
    explicit PopupAccessible(CompletionPopup* popup)
        : QAccessibleWidget(popup, QAccessible::List) {}
    ~PopupAccessible() override {
        for (const QAccessible::Id id : std::as_const(rows_)) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return Popup()->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= Popup()->count()) return nullptr;
        // Reuse the interface made for this row before, so a reader sees one object per row across
        // asks.
        auto it = rows_.constFind(index);
        if (it != rows_.constEnd()) return QAccessible::accessibleInterface(*it);
        auto* row = new RowAccessible(Popup(), index);
        rows_.insert(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = rows_.constBegin(); it != rows_.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child) {
                // An interface cached for a row that the shrunk list no longer has is not a child
                // any more.
                return it.key() < Popup()->count() ? it.key() : -1;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = Popup()->mapFromGlobal(QPoint(x, y));
        // Only rows from TopRow down to the first one whose top lies below RowArea are hit-tested;
        // a point on no row goes to the widget's own lookup.
        for (int row = Popup()->TopRow(); row < Popup()->count(); ++row) {
            const QRect rect = Popup()->RowRect(row);
            if (rect.top() > Popup()->RowArea().bottom()) break;
            if (rect.contains(at)) return child(row);
        }
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override {
        if (Popup()->hasFocus() && Popup()->currentRow() >= 0) return child(Popup()->currentRow());
        return QAccessibleWidget::focusChild();
    }

  private:
    CompletionPopup* Popup() const { return static_cast<CompletionPopup*>(widget()); }

    // Mutable because child() is const yet fills the cache.
    mutable QHash<int, QAccessible::Id> rows_;
};

QAccessibleInterface* PopupFactory(const QString& className, QObject* object) {
    // The name must be the metaobject's class name with its namespace; the widget check guards the
    // static_cast.
    if (className == QLatin1String("velaris::CompletionPopup") && object->isWidgetType()) {
        return new PopupAccessible(static_cast<CompletionPopup*>(object));
    }
    return nullptr;
}

}  // namespace

QWidget* WithPopupAccessibility(QWidget* parent) {
    // A static local runs its initialiser once, so the factory is installed only once however many
    // popups call this.
    static const bool installed = [] {
        QAccessible::installFactory(PopupFactory);
        return true;
    }();
    (void)installed;
    return parent;
}

void NotifyRowNamed(CompletionPopup* popup, int row) {
    QAccessibleEvent event(popup, QAccessible::NameChanged);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

void NotifyRowsAdded(CompletionPopup* popup, int from, int to) {
    // With no accessibility client, nothing is sent; for from 3 and to 5, rows 3 and 4 are
    // announced, and none when from is not below to.
    if (!QAccessible::isActive()) return;
    for (int row = from; row < to; ++row) {
        QAccessibleEvent event(popup, QAccessible::ObjectCreated);
        event.setChild(row);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace velaris
