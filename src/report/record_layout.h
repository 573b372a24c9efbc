// A record layout stated once, as a list of its fields, and what is made
// of the list: the record's structure with its size and offset checks, and
// its printer.
//
// A layout is a macro that calls FIELD once per field, in stored order:
//
//   FIELD(offset, form, type, member, label)
//
// `type` is the member's type, an array type for the array forms, and
// `form` how the printer shows the field: one of the forms in namespace
// shown below. The offset and sizeof(type) place the field in the record's
// bytes, and for an array sizeof of its element each element.
//
// QUORBEL_RECORD(Name, size, FIELDS, parameters...) then makes the
// structure NameRecord and its printer
//
//   void WriteNameRecord(const NameRecord& record, ReportDriver& report, parameters...)
//
// which writes the fields in order, telling the field map (field_map.h) of
// each line the offset and size that the list gives its field. A label may
// name one of the printer's parameters: the label that the record's tag
// gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "m3/container.h"
#include "m3/values.h"
#include "report/field_map.h"
#include "report/forms.h"
#include "report/report_driver.h"

namespace quorbel {

namespace shown {
// "<b>label = </b>" and the reference line.
struct Reference {};
// "<b>label = </b>" and the animation reference line.
struct AnimationReference {};
// A field line of the number or float compound.
struct Scalar {};
// The array's words on one group line.
struct Group {};
// A field line per element, labelled "label[i]".
struct ScalarArray {};
// A reference line per element, each under the one label.
struct ReferenceArray {};
// One field line of the element just past the array, read from the
// record's own bytes: the element that the label names by index.
struct ElementAfter {};
// Stored, not shown.
struct Hidden {};
}  // namespace shown

// Each field's lines, each told to the field map (field_map.h) with the
// bytes it shows: the field at `offset` in its record, as its list gives it.

template <std::size_t N, typename Record>
void ShowField(shown::Reference, ReportDriver& report, std::size_t offset, const char (&label)[N],
               const Record&, const Reference& reference) {
  MapLine(report, MapForm::kReference, offset, sizeof reference, 0, reference.index);
  ReferenceLine(report, label, reference);
}

template <std::size_t N, typename Record>
void ShowField(shown::AnimationReference, ReportDriver& report, std::size_t offset,
               const char (&label)[N], const Record&, const AnimationReference& reference) {
  MapLine(report, MapForm::kAnimationReference, offset, sizeof reference);
  AnimationReferenceLine(report, label, reference);
}

template <std::size_t N, typename Record, typename Value>
void ShowField(shown::Scalar, ReportDriver& report, std::size_t offset, const char (&label)[N],
               const Record&, const Value& value) {
  MapLine(report, MapForm::kValue, offset, sizeof value);
  FieldLine(report, label, value);
}

template <std::size_t N, typename Record, typename Word, std::size_t Count>
void ShowField(shown::Group, ReportDriver& report, std::size_t offset, const char (&label)[N],
               const Record&, const Word (&words)[Count]) {
  MapLine(report, MapForm::kWords, offset, sizeof words, sizeof(Word));
  GroupLine(report, label, words);
}

template <std::size_t N, typename Record, FieldValue Element, std::size_t Count>
void ShowField(shown::ScalarArray, ReportDriver& report, std::size_t offset, const char (&label)[N],
               const Record&, const Element (&elements)[Count]) {
  for (std::uint32_t i = 0; i != Count; ++i) {
    MapLine(report, MapForm::kValue, offset + i * sizeof(Element), sizeof(Element));
    WriteLine(report.output, "<b>", label, "[", i, "] = </b>", elements[i], "</br>");
  }
}

template <std::size_t N, typename Record, std::size_t Count>
void ShowField(shown::ReferenceArray, ReportDriver& report, std::size_t offset,
               const char (&label)[N], const Record&, const Reference (&references)[Count]) {
  for (std::size_t i = 0; i != Count; ++i) {
    MapLine(report, MapForm::kReference, offset + i * sizeof(Reference), sizeof(Reference), 0,
            references[i].index);
    ReferenceLine(report, label, references[i]);
  }
}

template <std::size_t N, typename Record, typename Element, std::size_t Count>
void ShowField(shown::ElementAfter, ReportDriver& report, std::size_t offset,
               const char (&label)[N], const Record& record, const Element (&array)[Count]) {
  MapLine(report, MapForm::kElementAfter, offset, sizeof array, sizeof(Element));
  FieldLine(report, label, ElementAfter(record, array));
}

template <std::size_t N, typename Record, typename Value>
void ShowField(shown::Hidden, ReportDriver& report, std::size_t offset, const char (&)[N],
               const Record&, const Value& value) {
  MapLine(report, MapForm::kHidden, offset, sizeof value);
}

}  // namespace quorbel

#define QUORBEL_RECORD_MEMBER(offset, form, type, member, label) std::type_identity_t<type> member;

#define QUORBEL_RECORD_OFFSET_CHECK(offset, form, type, member, label) \
  static_assert(offsetof(Record, member) == (offset), "the stored offset of " #member);

#define QUORBEL_RECORD_FIELD_LINE(offset, form, type, member, label) \
  ShowField(shown::form{}, report, (offset), label, record, record.member);

#define QUORBEL_RECORD(Name, size, FIELDS, ...)                                        \
  struct Name##Record {                                                                \
    FIELDS(QUORBEL_RECORD_MEMBER)                                                      \
  };                                                                                   \
  static_assert(sizeof(Name##Record) == (size), "the stored size of " #Name "Record"); \
  static_assert([] {                                                                   \
    using Record = Name##Record;                                                       \
    FIELDS(QUORBEL_RECORD_OFFSET_CHECK)                                                \
    return true;                                                                       \
  }());                                                                                \
  inline void Write##Name##Record(const Name##Record& record,                          \
                                  ReportDriver& report __VA_OPT__(, ) __VA_ARGS__) {   \
    FIELDS(QUORBEL_RECORD_FIELD_LINE)                                                  \
  }
