#pragma once

class gdDeviceContext;
class qvRenderer;

/// The device context of the window that the renderer's current driver draws on, when that is a
/// widget window on a `jxWindowW` with a device context; else null.
gdDeviceContext* qv_window_device_context(const qvRenderer* renderer);
