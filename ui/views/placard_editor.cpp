#include "ui/views/placard_editor.h"

#include <cstdio>
#include <cstdlib>

#include "render/title_look.h"
#include "ui/controls/canvas.h"

namespace marevisk {
namespace {

PlacardEditor* g_editor = nullptr;

}  // namespace

PlacardEditor::PlacardEditor(Placard start, Canvas& preview, QObject* parent)
    : QObject(parent), placard_(std::move(start)), preview_(preview) {
    g_editor = this;
    preview_.changed(pixels_.follow(preview_.pixels(), placard_));
}

PlacardEditor::~PlacardEditor() {
    if (g_editor == this) g_editor = nullptr;
}

const TitleLayout& PlacardEditor::layout() const {
    return TitleFonts();
}

void PlacardEditor::set(Placard next) {
    Placard before = std::exchange(placard_, std::move(next));
    preview_.changed(pixels_.follow(preview_.pixels(), placard_));
    emit changed(before);
}

PlacardEditor& ThePlacard() {
    if (!g_editor) {
        std::fputs("marevisk: no placard\n", stderr);
        std::abort();
    }
    return *g_editor;
}

bool HasPlacard() {
    return g_editor != nullptr;
}

}  // namespace marevisk
