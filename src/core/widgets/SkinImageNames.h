// File names of the scroll-bar images in the default skin's image folder.
// Shared by the style, which paints with them, and by the build's image
// generator, which draws them; plain text so neither needs the other.
#ifndef CANOPY_SKINIMAGENAMES_H
#define CANOPY_SKINIMAGENAMES_H

namespace SkinImages {
constexpr const char kPluginBack[] = "uiplugin_bg.png";
constexpr const char kVerticalBack[] = "bg_vertical.png";
constexpr const char kUprightBack[] = "bg_upright.png";
constexpr const char kHorizontalBack[] = "bg_horizontal.png";

constexpr const char kHHandle[] = "scrollbar_horizontal_normal.png";
constexpr const char kHHandleHover[] = "scrollbar_horizontal_hover.png";
constexpr const char kHHandlePressed[] = "scrollbar_horizontal_press.png";
constexpr const char kHGrip[] = "scroll_horizontal_line.png";

constexpr const char kVHandle[] = "scrollbar_vertical_normal.png";
constexpr const char kVHandleHover[] = "scrollbar_vertical_hover.png";
constexpr const char kVHandlePressed[] = "scrollbar_vertical_press.png";
constexpr const char kVGrip[] = "scroll_line.png";

constexpr const char kLeft[] = "popup_controls_button_left.png";
constexpr const char kLeftHover[] = "popup_controls_button_left_hover.png";
constexpr const char kLeftPressed[] = "popup_controls_button_left_press.png";
constexpr const char kRight[] = "popup_controls_button_right.png";
constexpr const char kRightHover[] = "popup_controls_button_right_hover.png";
constexpr const char kRightPressed[] = "popup_controls_button_right_press.png";
constexpr const char kUp[] = "popup_controls_button_up.png";
constexpr const char kUpHover[] = "popup_controls_button_up_hover.png";
constexpr const char kUpPressed[] = "popup_controls_button_up_press.png";
constexpr const char kDown[] = "popup_controls_button_down.png";
constexpr const char kDownHover[] = "popup_controls_button_down_hover.png";
constexpr const char kDownPressed[] = "popup_controls_button_down_press.png";
}

#endif
