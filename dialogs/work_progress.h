#pragma once
// The progress bar of a piece of work done on the GUI thread in steps: it shows the share done,
// painted at once since no events are handled meanwhile, and is empty again when the work ends,
// however it ends.

class QProgressBar;

namespace velaris {

class WorkProgress {
  public:
    explicit WorkProgress(QProgressBar* bar);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // `percent` of the work is done.
    void Done(int percent);

  private:
    QProgressBar* bar_;
};

// An idle bar: empty, over a range that is never Qt's busy animation (an empty range is).
void ShowIdle(QProgressBar* bar);

}  // namespace velaris
