/*
 * Formats messages, puts a prefix for the level in front and hands the line to stderr, the log
 * file and the sinks, in that order. The public message calls all go through Post; FatalError and
 * MessageBox then call their handler, if one is set. Everything works on one shared state guarded
 * by one mutex, which Post holds while the sinks run.
 */
#include "engine/base/VMessageLog.h"

#include "engine/base/VStringUtil.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace {

struct LogState
{
    // Recursive because a sink runs with the mutex held: one that logs or removes itself locks it
    // again on the same thread.
    std::recursive_mutex mutex;
    std::map<int, VMessageLog::Sink> sinks;
    int nextSinkId = 1;
    VMessageLog::FatalHandler fatalHandler;
    VMessageLog::BoxHandler boxHandler;
    FILE* file = nullptr;
    bool echo = true;
};

LogState& State()
{
    // Created on first use, so code that runs during static initialization can log too.
    static LogState state;
    return state;
}

const char* Prefix(VMessageLevel level)
{
    switch (level) {
    case VMessageLevel::System:
        return "";
    case VMessageLevel::Warning:
        return "Warning: ";
    case VMessageLevel::Fatal:
        return "Fatal error: ";
    case VMessageLevel::MessageBox:
        return "Message box: ";
    case VMessageLevel::ScreenLine:
        return "Screen: ";
    }
    return "";
}

std::string FormatV(const char* format, va_list args)
{
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // second pass.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Zero means an empty text and a negative size a formatting error; both give an empty string.
    if (size <= 0)
        return {};
    std::string text(static_cast<size_t>(size), '\0');
    // The size includes the terminating zero: "abc" measures 3 and 4 is passed, the fourth byte
    // landing on the string's own terminator.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

} // namespace

void VMessageLog::Post(VMessageLevel level, const std::string& text, const std::string& caption)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::string line = Prefix(level);
    if (!caption.empty())
        line += "[" + caption + "] ";
    line += text;
    if (s.echo)
        std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        // Flushed after each line, so the text has left the process's buffer even if it dies right
        // afterwards.
        std::fflush(s.file);
    }
    const VMessage message{level, text, caption};
    // Walks a copy, so a sink may add or remove sinks during the call. Such a change counts from
    // the next message: a sink removed midway still gets this one.
    for (const auto& [id, sink] : std::map<int, Sink>(s.sinks))
        sink(message);
}

void VMessageLog::SystemMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatV(format, args);
    va_end(args);
    Post(VMessageLevel::System, text);
}

void VMessageLog::Warning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatV(format, args);
    va_end(args);
    Post(VMessageLevel::Warning, text);
}

void VMessageLog::FatalError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = FormatV(format, args);
    va_end(args);
    Post(VMessageLevel::Fatal, text);
    // Copied under the lock and called after this lock is released, so the handler is free to
    // replace itself.
    FatalHandler handler;
    {
        std::lock_guard lock(State().mutex);
        handler = State().fatalHandler;
    }
    // With a handler set, FatalError returns to its caller once the handler does, so the code
    // after the call can run.
    if (handler) {
        handler(text);
        return;
    }
    std::exit(1);
}

void VMessageLog::MessageBox(const char* caption, const char* text, VMessageBoxIcon icon)
{
    const std::string boxText = text ? text : "", boxCaption = caption ? caption : "";
    Post(VMessageLevel::MessageBox, boxText, boxCaption);
    BoxHandler handler;
    {
        std::lock_guard lock(State().mutex);
        handler = State().boxHandler;
    }
    if (handler)
        handler(boxCaption, boxText, icon);
}

void VMessageLog::ScreenLine(const char* text)
{
    Post(VMessageLevel::ScreenLine, text ? text : "");
}

int VMessageLog::AddSink(Sink sink)
{
    std::lock_guard lock(State().mutex);
    // Ids count up and are not handed out again after a removal, so a stale id does not remove a
    // later sink.
    const int id = State().nextSinkId++;
    State().sinks[id] = std::move(sink);
    return id;
}

void VMessageLog::RemoveSink(int id)
{
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

void VMessageLog::SetFatalHandler(FatalHandler handler)
{
    std::lock_guard lock(State().mutex);
    State().fatalHandler = std::move(handler);
}

void VMessageLog::SetMessageBoxHandler(BoxHandler handler)
{
    std::lock_guard lock(State().mutex);
    State().boxHandler = std::move(handler);
}

void VMessageLog::SetLogFile(const std::string& path, bool bAppend)
{
    std::lock_guard lock(State().mutex);
    if (State().file)
        std::fclose(State().file);
    State().file = nullptr;
    if (path.empty())
        return;
    if (!bAppend)
        if (FILE* truncated = std::fopen(path.c_str(), "w"))
            std::fclose(truncated);
    // Always appending: the launcher and the module each have a log of their own on this file,
    // and a writer at its own offset would write over the other's lines.
    State().file = std::fopen(path.c_str(), "a");
}

void VMessageLog::SetEcho(bool toStderr)
{
    std::lock_guard lock(State().mutex);
    State().echo = toStderr;
}
