/*
 * Holds the one placard the window edits and sends every change through set, so the preview's
 * pixels are updated before the changed signal goes out. Typed keys are grouped into bursts by
 * title and by time. The editor constructed last is reachable through ThePlacard for as long as it
 * lives.
 */
#include "ui/views/placard_editor.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "render/title_look.h"
#include "ui/controls/canvas.h"

namespace marevisk {
namespace {

PlacardEditor* g_editor = nullptr;

// Keys typed within this long of the one before belong to the same step.
constexpr std::int64_t kTypingPauseMs = 1000;

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

PlacardEditor::PlacardEditor(Placard start, Canvas& preview, QObject* parent)
    : QObject(parent), placard_(std::move(start)), preview_(preview), now_(SteadyMs) {
    g_editor = this;
    preview_.changed(pixels_.follow(preview_.pixels(), placard_));
    preview_.setSharpRenderer([this](Image& out, const RenderView& view, const Rect& changed) {
        return scaled_.follow(out, view, placard_, changed);
    });
}

PlacardEditor::~PlacardEditor() {
    // The history's steps set this placard; they go first.
    history_.clear();
    // Cleared only if it still points at this editor, so a newer editor stays reachable.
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

void PlacardEditor::startFresh(Placard start) {
    endTyping();
    history_.clear();
    set(std::move(start));
    history_.resetClean();
}

void PlacardEditor::record(Placard next, Step step) {
    // An edit that changes nothing pushes no step, so undo never stops on a no-op.
    if (next == placard_) return;
    // Pushing runs the step's redo, which sets the placard.
    history_.push(new PlacardStep(*this, placard_, std::move(next), step));
}

// Example with the one-second pause: keys in title 2 at 0, 800 and 1900 ms give one burst for the
// first two (800 ≤ 1000) and a new burst at 1900 (1100 > 1000). endTyping sets the title to 0,
// which no k in 1..5 matches, so the next key always starts a new burst.
std::uint64_t PlacardEditor::typingBurst(int k) {
    const std::int64_t now = now_();
    if (typing_title_ != k || now - typed_at_ > kTypingPauseMs) typing_burst_ = newBurst();
    typing_title_ = k;
    typed_at_ = now;
    return typing_burst_;
}

PlacardEditor& ThePlacard() {
    if (!g_editor) {
        // Without an editor there is no placard to hand out, so the program stops with a message.
        std::fputs("marevisk: no placard\n", stderr);
        std::abort();
    }
    return *g_editor;
}

bool HasPlacard() {
    return g_editor != nullptr;
}

}  // namespace marevisk
