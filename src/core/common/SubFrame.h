// The mini mode's sub-frame window ("miniplugin_subframedlg"): dialogs
// opened inside it are placed over it and parented to it. Core only.
#ifndef CANOPY_SUBFRAME_H
#define CANOPY_SUBFRAME_H

class QWidget;

// The nearest ancestor of `widget` named "miniplugin_subframedlg", or null;
// the widget itself is not examined.
QWidget* subFrameAncestor(const QWidget* widget);

#endif
