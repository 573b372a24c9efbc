// How a line of the field map shows its bytes (MapForm of
// src/report/field_map.h), for the forms the page tells apart, and the row
// that names none.
export const kFormWords = 4;
export const kFormElements = 5;
export const kFormHidden = 8;
export const kFormShownAgain = 10;
export const kNoRow = 0xffffffff;
