// The entry of velmora-recognition.so, the module that holds velmora-mcp's
// text recognition engine (see mcp/recognition_module.h).
#include "platform/text_recognition.h"

extern "C" __attribute__((visibility("default"))) velmora::TextRecognitionService* velmora_recognition_service() {
  return &velmora::default_text_recognition_service();
}
