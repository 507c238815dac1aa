// Pictures of the toolbar buttons of the main and the preview window: the
// desktop theme's where it has one, else drawn ones in the 16-pixel size of
// the toolbars.
#pragma once

#include <QIcon>

namespace kelmu {

QIcon PrintIcon();      // a printer with a sheet in it
QIcon PagePrintIcon();  // one sheet with a small printer
QIcon CopyIcon();       // two sheets, one over the other
QIcon ZoomIcon(bool in);  // a magnifying glass with a plus or a minus

}  // namespace kelmu
