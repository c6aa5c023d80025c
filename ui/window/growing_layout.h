// How the main window's boxes follow its size. At the form's size everything lies where the form
// puts it. Larger, the preview's group box takes the room and its canvas follows at the zoom that
// fits (ui/controls/zoom_view.h), while the DIY column keeps its width on the right. Smaller, the
// preview shrinks first, down to a least width; then the DIY column scrolls.
#pragma once

namespace marevisk {

class Window;
class ZoomView;

// Puts the preview canvas "画板1" into a zoom view inside "分组框2" and the DIY column "分组框1"
// into a scrolling box, and lays them out now and at every resize of the window. Returns the
// preview's zoom view (owned by the window).
ZoomView& InstallGrowingLayout(Window& window);

}  // namespace marevisk
