#include "JSON/JSONReasons.h"

#include <QCoreApplication>

namespace JSONReasons {

QString endsEarly()
{
    //: Why a JSON file doesn't read, after “The JSON doesn't read:” and before “on line”
    return QCoreApplication::translate("JSON", "it ends early");
}

QString nestedTooDeep()
{
    //: Why a JSON file doesn't read, after “The JSON doesn't read:” and before “on line”
    return QCoreApplication::translate("JSON", "it is nested too deep");
}

QString valueExpected()
{
    //: Why a JSON file doesn't read, after “The JSON doesn't read:” and before “on line”
    return QCoreApplication::translate("JSON", "a value was expected");
}

QString stringNotClosed()
{
    //: Why a JSON file doesn't read, after “The JSON doesn't read:” and before “on line”
    return QCoreApplication::translate("JSON", "a string isn't closed");
}

QString containerNotClosed()
{
    //: Why a JSON file doesn't read, after “The JSON doesn't read:” and before “on line”
    return QCoreApplication::translate("JSON", "an object or a list isn't closed");
}

QString listNotClosed()
{
    //: Why a JSON file doesn't read, after “The JSON doesn't read:” and before “on line”
    return QCoreApplication::translate("JSON", "a list isn't closed");
}

QString commaOrBracketExpected()
{
    //: Why a JSON file doesn't read, after “The JSON doesn't read:” and before “on line”
    return QCoreApplication::translate("JSON", "a comma or a closing bracket was expected");
}

QString keyExpected()
{
    //: Why a JSON file doesn't read, after “The JSON doesn't read:” and before “on line”
    return QCoreApplication::translate("JSON", "a key was expected");
}

QString colonExpected()
{
    //: Why a JSON file doesn't read, after “The JSON doesn't read:” and before “on line”
    return QCoreApplication::translate("JSON", "a colon was expected after a key");
}

QString objectNotClosed()
{
    //: Why a JSON file doesn't read, after “The JSON doesn't read:” and before “on line”
    return QCoreApplication::translate("JSON", "an object isn't closed");
}

QString commaOrBraceExpected()
{
    //: Why a JSON file doesn't read, after “The JSON doesn't read:” and before “on line”
    return QCoreApplication::translate("JSON", "a comma or a closing brace was expected");
}

QString fourDigits()
{
    //: Why a JSON file doesn't read, after “The JSON doesn't read:” and before “on line”
    return QCoreApplication::translate("JSON", "a \\u needs four digits");
}

QString emptyFile()
{
    //: A JSON file that holds nothing but white space
    return QCoreApplication::translate("JSON", "The file is empty.");
}

} // namespace JSONReasons
