#pragma once
// Russian for the few texts of Qt's own dialogs that Qt's Russian translation lacks (the type
// column of the file dialog shows "Folder" and "Drive" otherwise). Installed after Qt's own
// translation, so it is asked first; for every other text it answers nothing and Qt's is used.

#include <QTranslator>

namespace velaris {

class MissingTranslations : public QTranslator {
  public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};

}  // namespace velaris
