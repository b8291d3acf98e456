#pragma once
// The typist's figures in a status panel of their own: the document's characters and words, and
// the typing speed over the last minute of typing. A paragraph's word count rides on its block
// and leaves with it, so a change recounts the paragraphs it touched, never the document; the
// panel is written at most twice a second, not on every key.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/typing/typing_speed.h"

class QTextDocument;
class QTimer;

namespace velaris {

class TypistFigures : public QObject {
    Q_OBJECT

  public:
    // `show` puts the figures' text in their panel.
    TypistFigures(QTextDocument* document, std::function<void(const QString&)> show,
                  QObject* parent);

    // A key that typed a character into the text, pressed at `timestamp` (the window system's
    // milliseconds; 0 when it gave none, as for an on-screen key: then it was pressed now).
    void CharacterTyped(std::uint64_t timestamp);
    // Words in the document now.
    std::int64_t Words() const { return *words_; }
    // The panel's text now (the timer writes it soon anyway).
    void Show();

  private:
    void Changed(int position, int removed, int added);

    QTextDocument* document_;
    std::function<void(const QString&)> show_;
    QTimer* refresh_;
    std::shared_ptr<std::int64_t> words_;  // shared with the blocks' counts, which outlive us
    TypingSpeed speed_;
    // The typing speed counts on the window system's time line, which is the typist's, however
    // late the program gets to a key; a key without a stamp is placed on it by the time passed
    // since the last stamp seen.
    std::uint64_t lastStamp_ = 0;
    TypingSpeed::Clock::time_point lastStampSeen_;
};

}  // namespace velaris
