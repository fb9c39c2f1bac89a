; Counts timer 1 overflows of a PIC16C64 on PORTC, with a lookup in page 0 and
; code at the top of its 2K words.
        processor 16c64
        #include <p16c64.inc>

        __CONFIG _CP_OFF & _WDT_OFF & _PWRTE_ON & _LP_OSC
        __IDLOCS 0x7F00

        org     0x000
        goto    start

        org     0x020
start   movlw   0x01
        movwf   T1CON
again   btfss   PIR1, TMR1IF
        goto    again
        bcf     PIR1, TMR1IF
        incf    PORTC, F
        goto    again

        org     0x7F0
        data    0x1234, 0x3FFE, 0x0000, 0x2ABC
        end
