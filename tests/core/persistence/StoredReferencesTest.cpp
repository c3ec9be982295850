// A stored action never reaches a live object through the ids in its text.

#include <gtest/gtest.h>

#include "core/base/SerializedNodeData.h"
#include "support/TestNodes.h"
#include "support/World.h"

using namespace Vorn;

namespace {
class StoredReferences : public Testing::WorldTest {};
}  // namespace

TEST_F(StoredReferences, AnInstanceIdInStoredActionTextReadsAsAnEmptyReference) {
  auto& live = world.Create("Live");
  Testing::Holder holder;
  holder.target.Reset(&live);
  const Core::Base::SerializedNodeData stored(holder);
  // Proves that the id really is in the text. Without this check the empty reference below could
  // simply mean that no id had been written.
  ASSERT_NE(stored.SerializedData.find("\"instanceID\":" + std::to_string(live.InstanceID())), std::string::npos);

  // The object with that id is still alive at this point, so a lookup by id would find it.
  const auto rebuilt = std::dynamic_pointer_cast<Testing::Holder>(stored.Deserialize());
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_FALSE(rebuilt->target) << "text from a file or an earlier run must not pick a live object by its id";
}
