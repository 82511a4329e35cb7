#include "device/RepeatedQuery.h"

std::string AskUntilAnswered(ComPortConnection& connection, const std::string& command, int tries) {
    std::string reply;
    for (int i = 0; i < tries && reply.empty(); ++i) {
        connection.WriteText(command);
        reply = connection.ReadAll();
    }
    return reply;
}
