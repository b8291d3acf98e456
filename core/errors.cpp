/*
 * Builds the Russian messages of FileError, where a system error number becomes a phrase and the
 * action, the file and the reason make one sentence.
 */
#include "core/errors.h"

#include <cerrno>
#include <cstring>

namespace velaris {

// Numbers without a phrase of their own keep their value together with strerror's text.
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
    // For example, action "Не удалось открыть файл", file a.txt and reason "нет прав доступа" give
    // "Не удалось открыть файл «a.txt»: нет прав доступа."
    throw FileError(std::string(action) + " «" + file.string() + "»: " + std::string(reason) + ".");
}

}  // namespace velaris
