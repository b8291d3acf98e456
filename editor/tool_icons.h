#pragma once
// The tool bar's pictures in one style, the desktop's symbolic one: pictures in a single colour
// are painted in the palette's button text colour at the moment they are drawn, so they suit a
// light and a dark theme alike and follow a change of theme while the program runs.

#include <QIcon>

namespace velaris {

// One of the program's own pictures (editor/icons/<name>.svg).
QIcon OwnToolIcon(const QString& name);

// The desktop theme's picture: its symbolic variant first, then the full one. A theme's picture
// in colours is kept as the theme draws it. Null when the theme has neither.
QIcon ThemeToolIcon(const QString& name);

}  // namespace velaris
