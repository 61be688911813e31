#pragma once

// Icon names that several screens share. A hover twin needs no picture, since buttons light up by themselves.

namespace parlobox {

struct EmbedUtil {
    static constexpr auto headImg = "person-fill";
    static constexpr auto WIN_HEAD_CLOSE = "x-lg";
    static constexpr auto BTN_MIN = "arrows-angle-contract";
    static constexpr auto BTN_MAX = "arrows-angle-expand";
    static constexpr auto BTN_HIDE_VIDEO = "eye-slash";
    static constexpr auto BTN_SIGN = "person-check-fill";

    static constexpr auto CONTROL_SOUND = "volume-up-fill";
    static constexpr auto CONTROL_SOUND_CLOSE = "volume-mute-fill";
    static constexpr auto CONTROL_MIC = "mic-fill";
    static constexpr auto CONTROL_MIC_CLOSE = "mic-mute-fill";
    static constexpr auto CONTROL_VIDEO = "camera-video-fill";
    static constexpr auto CONTROL_VIDEO_CLOSE = "camera-video-off-fill";

    // The whiteboard's pointers; see iconCursor.
    static constexpr auto ICO_POINTER = "cursor-fill";
    static constexpr auto ICO_PEN = "pencil-fill";
    static constexpr auto ICO_ERASER = "eraser-fill";
    static constexpr auto ICO_RUBBER = "eraser";
};

/// The signs of the message box, and the picture for a missing camera.
struct IcoTool {
    static constexpr auto ICO_INFO_ALERT = "info-circle-fill";
    static constexpr auto ICO_INFO_FAILED = "x-circle-fill";
    static constexpr auto ICO_INFO_QUES = "question-circle-fill";
    static constexpr auto ICO_INFO_SUCC = "check-circle-fill";
    static constexpr auto ICO_NOCAMERA = "camera-video-off";
};

struct Resources {
    static constexpr auto ICO_SLIDER_THUMB = "circle-fill";
    static constexpr auto ICO_ADD_1 = "plus-lg";
    static constexpr auto ICO_DEC_1 = "dash-lg";
    /// The size of the Spinner that stands for the start-up animation.
    static constexpr int SWF_LOADING_INIT = 55;
};

} // namespace parlobox
