#pragma once

#include <juce_core/juce_core.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

// The module's own connection to the X display the framework uses (Linux only), shared by the
// platform functions that ask or tell the X server about a native window. Message thread only.
namespace korlune::platform::x11
{
constexpr std::uint32_t iconicState = 3; // ICCCM's WM_STATE value of a minimised window

struct WindowState
{
    bool viewable; // mapped, with every ancestor
    bool iconic;   // minimised, as the window manager records it
};

// A connection of this module's own to the display the framework uses. Through XCB an error
// (a window the host has already destroyed) comes back as a value: Xlib would hand it to the
// process-wide error handler, whose default ends the host, and installing another would replace
// the host's own.
class DisplayConnection
{
public:
    DisplayConnection()
    {
        // The framework's rule for the display name.
        auto name = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});

        if (name.isEmpty())
            name = ":0.0";

        connection = xcb_connect (name.toRawUTF8(), nullptr);

        if (! usable())
            return;

        wmState = atom ("WM_STATE");
    }

    ~DisplayConnection()
    {
        if (connection != nullptr)
            xcb_disconnect (connection);
    }

    // The window's map state and its WM_STATE, asked together so the answer costs one round trip;
    // nothing when the display cannot say. A window that no longer exists reads unmapped.
    std::optional<WindowState> stateOf (std::uint32_t window)
    {
        if (! usable() || wmState == XCB_ATOM_NONE)
            return std::nullopt;

        const auto attributesCookie = xcb_get_window_attributes (connection, window);
        const auto stateCookie = xcb_get_property (connection, 0, window, wmState, wmState, 0, 1);

        xcb_generic_error_t* attributesError = nullptr;
        xcb_generic_error_t* stateError = nullptr;
        auto* attributes = xcb_get_window_attributes_reply (connection, attributesCookie, &attributesError);
        auto* state = xcb_get_property_reply (connection, stateCookie, &stateError);

        std::optional<WindowState> result;

        if (attributes != nullptr)
        {
            const bool iconic = state != nullptr && state->type == wmState && state->format == 32
                && xcb_get_property_value_length (state) >= 4
                && *static_cast<const std::uint32_t*> (xcb_get_property_value (state)) == iconicState;
            result = WindowState { attributes->map_state == XCB_MAP_STATE_VIEWABLE, iconic };
        }
        else if (attributesError != nullptr)
        {
            result = WindowState { false, false }; // an error answer: the window is gone
        }
        // No answer at all: the connection broke.

        std::free (attributes);
        std::free (attributesError);
        std::free (state);
        std::free (stateError);
        return result;
    }

    // Sets a UTF-8 text property (type UTF8_STRING) of a window; false when the display cannot.
    bool setUtf8Property (std::uint32_t window, const char* property, const juce::String& text)
    {
        const auto name = atom (property);
        const auto type = atom ("UTF8_STRING");

        if (! usable() || name == XCB_ATOM_NONE || type == XCB_ATOM_NONE)
            return false;

        const auto bytes = text.getNumBytesAsUTF8();
        xcb_change_property (connection, XCB_PROP_MODE_REPLACE, window, name, type, 8,
                             static_cast<std::uint32_t> (bytes), text.toRawUTF8());
        return xcb_flush (connection) > 0;
    }

private:
    xcb_atom_t atom (const char* atomName)
    {
        if (! usable())
            return XCB_ATOM_NONE;

        auto* reply = xcb_intern_atom_reply (
            connection, xcb_intern_atom (connection, 0, static_cast<std::uint16_t> (std::strlen (atomName)), atomName),
            nullptr);
        const auto result = reply != nullptr ? reply->atom : static_cast<xcb_atom_t> (XCB_ATOM_NONE);
        std::free (reply);
        return result;
    }

    bool usable() const { return connection != nullptr && xcb_connection_has_error (connection) == 0; }

    xcb_connection_t* connection = nullptr;
    xcb_atom_t wmState = XCB_ATOM_NONE;

    JUCE_DECLARE_NON_COPYABLE (DisplayConnection)
};

// The X window id behind a peer's native handle.
inline std::uint32_t windowOf (void* nativeHandle)
{
    return static_cast<std::uint32_t> (reinterpret_cast<std::uintptr_t> (nativeHandle));
}

inline DisplayConnection& display()
{
    static DisplayConnection connection;
    return connection;
}
} // namespace korlune::platform::x11
