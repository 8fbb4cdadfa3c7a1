// The one log every engine and game message goes to: system messages, warnings, fatal errors,
// message boxes and the on-screen message line. Tests install a sink and read the texts back.
#pragma once

#include <functional>
#include <string>

enum class VMessageLevel
{
    System,
    Warning,
    Fatal,
    MessageBox,
    ScreenLine
};

struct VMessage
{
    VMessageLevel level;
    std::string text;
    std::string caption; // message boxes only
};

enum class VMessageBoxIcon
{
    None,
    Error,
    Warning,
    Information
};

class VMessageLog
{
public:
    using Sink = std::function<void(const VMessage&)>;
    using FatalHandler = std::function<void(const std::string&)>;
    using BoxHandler =
        std::function<void(const std::string& caption, const std::string& text, VMessageBoxIcon)>;

    static void SystemMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void Warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Logs, then ends the process with exit code 1 unless a test replaced the handler.
    static void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Always a log line; a real box too once the back-end with a display installed its handler.
    static void MessageBox(const char* caption, const char* text, VMessageBoxIcon icon);
    static void ScreenLine(const char* text);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetFatalHandler(FatalHandler handler);    // empty restores the default (exit)
    static void SetMessageBoxHandler(BoxHandler handler); // empty: the log line only
    static void SetLogFile(const std::string& path, bool bAppend = false); // empty closes it
    static void SetEcho(bool toStderr);

private:
    static void Post(VMessageLevel level, const std::string& text, const std::string& caption = {});
};
