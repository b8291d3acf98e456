/*
 * Turns failures into the Russian messages the user sees: system error codes become reasons, file
 * errors are thrown as FileError with the action and path, and any exception that reaches the top
 * is described by DescribeException. ActionScope objects and DescribeException share one
 * per-thread slot. A scope destroyed during unwinding writes its description there, and
 * DescribeException takes and clears it before choosing the message.
 */
#include "core/text/errors.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

namespace velaris {

// Codes with no Russian text of their own fall to the default, which keeps the number and the C
// library's text so the cause can still be found.
std::string DescribeErrno(int err) {
    switch (err) {
        case ENOENT:
            return "нет такого файла или папки";
        case EACCES:
        case EPERM:
            return "нет прав доступа";
        case ENOSPC:
            return "на диске нет места";
        case EDQUOT:
            return "превышена дисковая квота";
        case EROFS:
            return "файловая система доступна только для чтения";
        case EISDIR:
            return "это папка, а не файл";
        case ENOTDIR:
            return "часть пути не является папкой";
        case ENAMETOOLONG:
            return "слишком длинное имя";
        case EEXIST:
            return "файл уже существует";
        case EMFILE:
        case ENFILE:
            return "открыто слишком много файлов";
        case EIO:
            return "ошибка ввода-вывода";
        case EFBIG:
            return "файл слишком велик";
        case ENOMEM:
            return "не хватает памяти";
        case EINVAL:
            return "недопустимое имя";
        default:
            return "системная ошибка " + std::to_string(err) + " (" + std::strerror(err) + ")";
    }
}

void ThrowFileError(std::string_view action, const std::filesystem::path& file, int err) {
    ThrowFileError(action, file, DescribeErrno(err));
}

void ThrowFileError(std::string_view action, const std::filesystem::path& file,
                    std::string_view reason) {
    // For example action "Не удалось открыть файл", file a.txt and ENOENT give "Не удалось открыть
    // файл «a.txt»: нет такого файла или папки."
    throw FileError(std::string(action) + " «" + file.string() + "»: " + std::string(reason) + ".");
}

namespace {
thread_local std::string interruptedAction;
}  // namespace

// Counting the exceptions already in flight lets a scope built inside a catch block tell its own
// unwinding from an older exception.
ActionScope::ActionScope(std::string description)
    : description_(std::move(description)), uncaught_(std::uncaught_exceptions()) {}

ActionScope::~ActionScope() {
    // Unwinding through here: the innermost scope names the action, outer ones leave it.
    if (std::uncaught_exceptions() > uncaught_ && interruptedAction.empty()) {
        interruptedAction = std::move(description_);
    }
}

std::string TakeInterruptedAction() {
    return std::exchange(interruptedAction, {});
}

std::string DescribeException(const std::exception_ptr& error) {
    // Taken before the rethrow, so the slot is cleared even when a UserError's own message is used
    // and the description is dropped.
    const std::string action = TakeInterruptedAction();
    const std::string during = action.empty() ? "" : " (" + action + ")";
    try {
        std::rethrow_exception(error);
    } catch (const UserError& e) {
        return e.what();
    } catch (const std::bad_alloc&) {
        return "Не хватает памяти" + during + ": действие прервано, программа работает дальше.";
    } catch (...) {
        return "Непредвиденная ошибка" + during + ": действие прервано, программа работает дальше.";
    }
}

}  // namespace velaris
