#pragma once

#include <QDir>
#include <QString>

// A path as a person reads it: a leading home folder written "~" ("~/Documents"). Only the
// whole folder counts: with home /home/al, /home/alice stays as it is.
QString homeAbbreviated(const QString &path, const QString &home = QDir::homePath());
