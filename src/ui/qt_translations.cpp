#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace pellor {

namespace {

// One translator for the application's lifetime, owned by it.
QTranslator* ChineseTranslator()
{
    static QPointer<QTranslator> translator;
    if (translator.isNull() && QCoreApplication::instance() != nullptr) {
        translator = new QTranslator(QCoreApplication::instance());
        // A translation that is not installed leaves the translator empty.
        (void)translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    return translator.data();
}

} // namespace

bool SwitchQtTranslations(TLanguage language)
{
    QTranslator* chinese = ChineseTranslator();
    if (chinese == nullptr)
        return false;
    if (language != TLanguage::Chinese) {
        QCoreApplication::removeTranslator(chinese);
        return true;
    }
    if (chinese->isEmpty())
        return false;
    QCoreApplication::installTranslator(chinese);
    return true;
}

} // namespace pellor
