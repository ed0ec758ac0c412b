// The instruction set of script images and the image layout constants.
#pragma once

#include <cstdint>

enum KL_SCRIPT_OPCODE : uint8_t {
    SC_DECLARE = 0x01,
    SC_JUMP = 0x02,
    SC_JUMP_IF_FALSE = 0x03,
    SC_CALL_BEGIN = 0x0A,
    SC_ARGUMENT = 0x0B,
    SC_RETURN_VALUE = 0x0E,
    SC_FINISH = 0x0F,
    SC_MUL = 0x10,
    SC_DIV = 0x11,
    SC_MOD = 0x12,
    SC_ADD = 0x13,
    SC_SUB = 0x14,
    SC_ASSIGN = 0x20,
    SC_LT = 0x30,
    SC_GT = 0x31,
    SC_LE = 0x32,
    SC_GE = 0x33,
    SC_EQ = 0x34,
    SC_NE = 0x35,
    SC_AND = 0x36,
    SC_OR = 0x37,
    SC_BIT_AND = 0x40,
    SC_BIT_XOR = 0x41,
    SC_BIT_OR = 0x42,
    SC_SHL = 0x43,
    SC_SHR = 0x44,
    SC_POSITIVE = 0x50,
    SC_NEGATE = 0x51,
    SC_POST_INC = 0x52,
    SC_POST_DEC = 0x53,
    SC_PRE_INC = 0x54,
    SC_PRE_DEC = 0x55,
    SC_BANG = 0x56,
    SC_COMPLEMENT = 0x57,
    SC_PUSH_INT = 0x60,
    SC_PUSH_UINT = 0x61,
    SC_PUSH_DOUBLE = 0x62,
    SC_PUSH_STRING = 0x63,
    SC_PUSH_TRUE = 0x64,
    SC_PUSH_FALSE = 0x65,
    SC_PUSH_NULL = 0x66,
    SC_LOAD = 0x67,
    SC_CALL = 0x68,
};

// The whole length of an instruction, opcode included; 0 for a byte that is no opcode.
int KLScriptInstructionLength(uint8_t opcode);

const int KL_SCRIPT_HEADER_SIZE = 58;
// String constants are stored with every byte combined with this mask; it never occurs in UTF-8,
// so no masked byte is zero.
const uint8_t KL_SCRIPT_STRING_MASK = 0xC1;
