#pragma once
// An example component: how input ports bind to methods and output ports fire, and a
// counter that DelegateChangeTest reaches by injection. Its ports are hidden in the
// inspector; graphs wire them in code or through inspector event lists.

#include "core/base/CoreComponent.h"

namespace Vorn::Core::Examples {

class DelegateTest final : public Base::CoreComponent {
 public:
  int counter = 0;
  Base::InputCorePort testInputCorePort;
  Base::InputCorePort testInputCorePort2;
  Base::OutputCorePort TestInterfaceCall;
  Base::OutputCorePort TestInterfaceCall2;
  Base::OutputCorePort TestInterfaceCall3;

  // Invokes testInputCorePort, as a connection to it would.
  void TestInputCorePortInvoke() { testInputCorePort.Invoke(); }
  // Bound to testInputCorePort: fires TestInterfaceCall.
  void TestInputCallInvoke() { TestInterfaceCall.Invoke(); }
  // Bound to testInputCorePort2: fires TestInterfaceCall2.
  void TestInputCallInvoke2() { TestInterfaceCall2.Invoke(); }

  static void Reflect(Base::NodeBuilder<DelegateTest>& t);
};

}  // namespace Vorn::Core::Examples
