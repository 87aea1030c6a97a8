/*
 * Two components with the same cycle: on activation and in every update, a stored index goes to
 * showOnlyMark.
 */
#include "menus/quality_marks.h"

#include "data/Database.h"
#include "menus/child_display.h"
#include "platform/object.h"

namespace menus {

void QualityMarks::onEnable() { refresh(); }

void QualityMarks::update() { refresh(); }

// showOnlyMark skips marks already in the right state. With three marks, level 3 matches none and
// hides them all.
void QualityMarks::refresh() { showOnlyMark(marks, Database::Instance().QualityLevel()); }

void QualityMarks::reflect(platform::Reflect<QualityMarks>& r) { r.field("marks", &QualityMarks::marks); }

void LanguageMarks::onEnable() { refresh(); }

void LanguageMarks::update() { refresh(); }

void LanguageMarks::refresh() { showOnlyMark(marks, Database::Instance().Lang()); }

void LanguageMarks::reflect(platform::Reflect<LanguageMarks>& r) { r.field("marks", &LanguageMarks::marks); }

}  // namespace menus
