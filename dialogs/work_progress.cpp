/*
 * The constructor and destructor both reset the bar through ShowIdle; Done and the destructor
 * repaint it directly, as no events run meanwhile.
 */
#include "dialogs/work_progress.h"

#include <QProgressBar>

namespace velaris {

WorkProgress::WorkProgress(QProgressBar* bar) : bar_(bar) {
    ShowIdle(bar_);
}

WorkProgress::~WorkProgress() {
    ShowIdle(bar_);
    bar_->repaint();
}

void WorkProgress::Done(int percent) {
    bar_->setValue(percent);
    bar_->repaint();
}

void ShowIdle(QProgressBar* bar) {
    bar->setRange(0, 100);
    bar->setValue(0);
}

}  // namespace velaris
