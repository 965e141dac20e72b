#pragma once

// The component names, ids and properties that select how the theme kit draws a component. A
// component that sets one of these and the drawing code that tests it both use the constant, so
// a misspelt name does not compile instead of silently drawing the plain style.
namespace korluneui
{
// Component names: the icon the plug-in's look-and-feel draws on a button.
namespace names
{
inline constexpr const char* colours = "colours";
inline constexpr const char* detach = "detach";
inline constexpr const char* detachAll = "detachAll";
inline constexpr const char* discover = "discover";
inline constexpr const char* expand = "expand";
inline constexpr const char* freeze = "freeze";
inline constexpr const char* next = "next";
inline constexpr const char* previous = "previous";
inline constexpr const char* settings = "settings";
inline constexpr const char* windowClose = "windowClose";

// The spectrum panel's choosers (graph, drawing style, smoothing).
inline constexpr const char* spectrumMode = "spectrumMode";
inline constexpr const char* spectrumStyle = "spectrumStyle";
inline constexpr const char* spectrumSmoothing = "spectrumSmoothing";
} // namespace names

// Component ids: the theme's special button and combo-box styles.
namespace ids
{
inline constexpr const char* analyzerOptions = "analyzerOptions";
inline constexpr const char* bandActive = "bandActive";
inline constexpr const char* clipExpand = "clipExpand";
inline constexpr const char* closeBand = "closeBand";
inline constexpr const char* eqRange = "eqRange";
inline constexpr const char* globalBypass = "globalBypass";
inline constexpr const char* headerRedo = "headerRedo";
inline constexpr const char* headerSettings = "headerSettings";
inline constexpr const char* headerUndo = "headerUndo";
inline constexpr const char* presetNext = "presetNext";
inline constexpr const char* presetPrev = "presetPrev";
inline constexpr const char* themeSwitch = "themeSwitch";
inline constexpr const char* trace = "trace";
inline constexpr const char* trialBuy = "trialBuy";
} // namespace ids

// Component properties.
namespace properties
{
// A button with this property set to true shows only while the mouse is over its parent (or
// while it is highlighted or pressed).
inline constexpr const char* hoverOnly = "hoverOnly";
} // namespace properties
} // namespace korluneui
