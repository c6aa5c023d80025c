// How the placard's titles look when drawn: the text each shows, its font, and where it lies
// (level in its label's rectangle, or warped onto the held sheet: from its own start at its own
// size, or fitted to the sheet's face with the other fitted titles). The preview's labels and the
// renderer both take it from here, and the edits learn the titles' rectangles on the sheet from
// FontTitleLayout, so all three agree.
#pragma once
#include <QCoreApplication>
#include <QFont>
#include <QString>
#include <optional>
#include <vector>

#include "core/document/placard.h"
#include "core/document/title_layout.h"
#include "render/label_text.h"

namespace marevisk {

// The form's placeholder of title k (1..5), "自定义标题k": the source texts, and the text in the
// interface's language.
inline constexpr const char* kTitlePlaceholders[kTitleCount] = {
    QT_TRANSLATE_NOOP("MainWindow", "自定义标题1"), QT_TRANSLATE_NOOP("MainWindow", "自定义标题2"),
    QT_TRANSLATE_NOOP("MainWindow", "自定义标题3"), QT_TRANSLATE_NOOP("MainWindow", "自定义标题4"),
    QT_TRANSLATE_NOOP("MainWindow", "自定义标题5"),
};
QString TitlePlaceholder(int k);

// The text title k shows: its own once its row was edited, else the placeholder.
QString ShownText(const Placard& placard, int k);

// A title as it is drawn: how it looks and the rectangle it is drawn in (canvas pixels).
struct TitleDrawing {
    LabelLook look;
    Rect box;
    // False for a title fitted to the sheet whose text the sheet cannot hold even at the
    // smallest size: it is cut with an ellipsis.
    bool fits = true;
};

// Title k as drawn, shown or not.
TitleDrawing DrawingOf(const Placard& placard, int k);
// The shown titles in the order they are drawn (title 5 on top).
std::vector<TitleDrawing> ShownTitles(const Placard& placard);

// The title's rectangles on the sheet, from the fonts the titles are drawn with.
class FontTitleLayout : public TitleLayout {
  public:
    std::optional<Rect> sheetBox(const Placard& placard, int k, const Quad& sheet,
                                 PointF start) const override;
    std::optional<PointF> centredStart(const Placard& placard, int k,
                                       const Quad& sheet) const override;
    std::optional<Rect> levelBox(const Placard& placard, int k) const override;
};

// One for every caller: it holds nothing.
const FontTitleLayout& TitleFonts();

}  // namespace marevisk
