#pragma once

#include <QLatin1StringView>
#include <QString>

// The address of the service the app itself talks to (pairing, update check, service pages),
// as opposed to the user's own server.
namespace Brenvik::ServerAddress {

inline constexpr QLatin1StringView DefaultAddress{"https://brnvk.app"};

// The development setting: an address in this environment variable replaces the default, for
// running the app against a local development server.
inline constexpr char DevelopmentVariable[] = "BRENVIK_SERVER_URL";

// The value of the development variable when it is set and passes the address check, else the
// default. The variable is read on the first call only.
QString Current();

// What Current() gives for a variable value (null: not set). A refused value is logged by the
// variable's name only and the default is used.
QString Resolve(const QString& variableValue);

} // namespace Brenvik::ServerAddress
