#pragma once

#include <QString>

// Why a JSON text doesn't read: the words that go between "The JSON doesn't read:" and
// "on line", shared by the scanner and the value reader.
namespace JSONReasons {

QString endsEarly();
QString nestedTooDeep();
QString valueExpected();
QString stringNotClosed();
QString containerNotClosed();
QString listNotClosed();
QString commaOrBracketExpected();
QString keyExpected();
QString colonExpected();
QString objectNotClosed();
QString commaOrBraceExpected();
QString fourDigits();

// "The file is empty.", a sentence of its own.
QString emptyFile();

} // namespace JSONReasons
