#pragma once
// Copies of record lists: what immutable list assets hand out and take in.

#include <memory>

#include "core/orm/Model.h"

namespace Vorn::Core::Packages::ScriptableORM::Extensions {

struct ListExtensions {
  // A new list holding a copy (Model::Clone) of each record, in order; an empty slot
  // stays empty.
  template <class T>
  static std::shared_ptr<ModelList<T>> Clone(const ModelList<T>& list) {
    auto copy = std::make_shared<ModelList<T>>();
    copy->reserve(list.size());
    for (const auto& record : list) copy->push_back(record ? record->template Clone<T>() : nullptr);
    return copy;
  }
};

}  // namespace Vorn::Core::Packages::ScriptableORM::Extensions
