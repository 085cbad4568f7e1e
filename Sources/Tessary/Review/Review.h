#pragma once

#include <QString>

// A person's review of Tessary: what the review form edits and the client sends.
struct Review {
    int rating = 0; // 0 until chosen, then 1 to 5 stars
    QString body;
    QString name;    // for the credit, optional
    QString role;    // role or company, optional
    QString profile; // a handle or a link to a profile, optional
    bool mayPublish = false;

    friend bool operator==(const Review &, const Review &) = default;
};
