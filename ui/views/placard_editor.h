// The placard the window shows and edits. Handlers change it only through edits
// (core/document/placard_edits.h); the preview's pixels follow every edit at once, and the views
// (title labels, title rows) hear of it and show what changed. Nothing reads the placard back
// out of a widget.
#pragma once
#include <QObject>
#include <utility>

#include "core/document/placard.h"
#include "core/document/title_layout.h"
#include "render/preview_pixels.h"

namespace marevisk {

class Canvas;

class PlacardEditor : public QObject {
    Q_OBJECT
  public:
    // Shows `start` on `preview`, whose pixels it keeps from then on. Lives as long as `parent`.
    PlacardEditor(Placard start, Canvas& preview, QObject* parent);
    ~PlacardEditor() override;

    const Placard& placard() const { return placard_; }
    // The canvas that shows it.
    Canvas& preview() const { return preview_; }
    // What edits need to know of the titles' fonts.
    const TitleLayout& layout() const;

    // The placard becomes what `edit` makes of it (`edit` takes a Placard and returns one).
    template <class Edit>
    void apply(Edit&& edit) {
        set(std::forward<Edit>(edit)(Placard(placard_)));
    }
    void set(Placard next);

  signals:
    // After every edit, once the preview's pixels show it.
    void changed(const Placard& before);

  private:
    Placard placard_;
    Canvas& preview_;
    PreviewPixels pixels_;
};

// The placard of the window now built; only while there is one.
PlacardEditor& ThePlacard();
bool HasPlacard();

}  // namespace marevisk
