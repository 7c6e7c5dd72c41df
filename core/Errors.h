#pragma once
// Errors that end the operation in progress. They travel up to the handler
// that started it, which shows their text in a message box and carries on.

#include <stdexcept>
#include <string>

class KarveloError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A list was asked for an element it does not have.
class ListIndexError : public KarveloError {
 public:
  explicit ListIndexError(long long index)
      : KarveloError("List index out of bounds (" + std::to_string(index) + ")") {}
};

// A file could not be opened for reading.
class FileOpenError : public KarveloError {
 public:
  explicit FileOpenError(const std::string& path)
      : KarveloError("Cannot open file \"" + path + "\".") {}
};

// A text value did not convert to a number.
class ConvertError : public KarveloError {
 public:
  using KarveloError::KarveloError;
};
