// What the toolkit needs before the main window can be built: the compiled-in photo and icon,
// the form's fonts mapped to installed ones, and the interface language. Needs the application
// object.
#pragma once

class QLocale;

namespace marevisk {

// The name of the installed desktop entry (without ".desktop"); also the icon's name.
inline constexpr char kDesktopId[] = "org.marevisk.Marevisk";

void PrepareToolkit();

// Speaks English when `locale`'s language is English; for every other language, and for the C
// locale, removes any translation so the Chinese texts written in the code show. May be called
// again to switch.
void InstallTranslation(const QLocale& locale);

}  // namespace marevisk
