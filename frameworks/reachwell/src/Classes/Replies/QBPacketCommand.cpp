#include <reachwell/QBPacketCommand.h>

QBData QBPacketCommand::command(std::string_view letters, const QBData& parameters)
{
    QBData bytes(letters.begin(), letters.end());
    bytes.push_back(static_cast<std::uint8_t>(parameters.size() & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((parameters.size() >> 8) & 0xFF));
    bytes.insert(bytes.end(), parameters.begin(), parameters.end());
    return bytes;
}

QBData QBPacketCommand::counterData()
{
    return command("cd", { 0x00 });
}

QBData QBPacketCommand::extensionAreaSize()
{
    return command("cd", { 0x00, 0x00 });
}

QBData QBPacketCommand::extensionBlock(std::uint16_t block)
{
    return command("cd", { static_cast<std::uint8_t>(block & 0xFF), static_cast<std::uint8_t>(block >> 8) });
}

QBData QBPacketCommand::deviceInformation()
{
    return command("di", { 0x01 });
}

QBData QBPacketCommand::inkCartridgeInformation()
{
    return command("ia", { 0x00 });
}

QBData QBPacketCommand::cartridgeInformation(std::uint8_t position)
{
    return command("ii", { 0x01, position });
}

QBData QBPacketCommand::versionInformation(std::uint8_t parameter)
{
    return command("vi", { parameter });
}

QBData QBPacketCommand::ex06(std::uint8_t value)
{
    return command("ex", { 0x00, 0x00, 0x00, 0x00, 0x49, value });
}
